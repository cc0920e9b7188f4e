#pragma once

#include <Eigen/Dense>
#include <vector>

#include "tools/dictgen/TrainingSet.h"

namespace scribo::dictgen {

struct DiscriminantOptions {
    int outputs = 128;
    // Added to the within-class scatter as this fraction of its mean diagonal: some features
    // never vary inside a class (scan slots that synthetic ink seldom reaches), and real writers
    // vary in ways the synthesiser does not, so the directions must not trust any feature blindly.
    double regularisation = 0.05;
};

// Directions that spread the classes apart relative to how much each class varies: rows of
// `directions` are unit-variance within classes, ordered by decreasing discriminative power.
struct Discriminant {
    Eigen::MatrixXd directions;  // outputs x features
    Eigen::VectorXd eigenvalues; // outputs, between/within ratio
    Eigen::VectorXd mean;        // features, over all samples
};

Discriminant FitDiscriminant(const std::vector<TrainingClass>& set, const DiscriminantOptions& options, int threads);

} // namespace scribo::dictgen
