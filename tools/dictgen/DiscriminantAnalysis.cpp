#include "tools/dictgen/DiscriminantAnalysis.h"

#include <Eigen/Eigenvalues>
#include <array>
#include <thread>

namespace scribo::dictgen {
namespace {

constexpr int kFeatures = glyphex::kFeatureCount;
constexpr int kChunkRows = 2048;
// The scatter is summed in this many fixed parts, whatever the number of threads, so that the
// floating-point result is the same with one thread as with several.
constexpr int kParts = 2;

Eigen::VectorXd ClassMean(const TrainingClass& c) {
    Eigen::VectorXd mean = Eigen::VectorXd::Zero(kFeatures);
    for (const auto& f : c.features)
        for (int i = 0; i < kFeatures; ++i) mean[i] += f[i];
    return mean / static_cast<double>(c.features.size());
}

// Within-class scatter of the classes first..last-1: deviations from the class means, gathered
// in blocks and accumulated with one matrix product per block.
Eigen::MatrixXd WithinScatter(const std::vector<TrainingClass>& set, const std::vector<Eigen::VectorXd>& means,
                              std::size_t first, std::size_t last) {
    Eigen::MatrixXd scatter = Eigen::MatrixXd::Zero(kFeatures, kFeatures);
    Eigen::MatrixXf block(kChunkRows, kFeatures);
    Eigen::MatrixXf product(kFeatures, kFeatures);
    int rows = 0;
    auto flush = [&] {
        if (rows == 0) return;
        product.setZero();
        product.selfadjointView<Eigen::Lower>().rankUpdate(block.topRows(rows).transpose());
        scatter += product.cast<double>();
        rows = 0;
    };
    for (std::size_t c = first; c < last; ++c) {
        const Eigen::VectorXf mean = means[c].cast<float>();
        for (const auto& f : set[c].features) {
            for (int i = 0; i < kFeatures; ++i) block(rows, i) = static_cast<float>(f[i]) - mean[i];
            if (++rows == kChunkRows) flush();
        }
    }
    flush();
    return scatter;
}

} // namespace

Discriminant FitDiscriminant(const std::vector<TrainingClass>& set, const DiscriminantOptions& options, int threads) {
    std::vector<Eigen::VectorXd> means;
    Eigen::VectorXd mean = Eigen::VectorXd::Zero(kFeatures);
    double samples = 0;
    for (const auto& c : set) {
        means.push_back(ClassMean(c));
        mean += means.back() * static_cast<double>(c.features.size());
        samples += static_cast<double>(c.features.size());
    }
    mean /= samples;

    std::array<Eigen::MatrixXd, kParts> parts;
    auto part = [&](int p) {
        parts[p] = WithinScatter(set, means, set.size() * p / kParts, set.size() * (p + 1) / kParts);
    };
    if (threads > 1) {
        std::vector<std::jthread> pool;
        for (int p = 1; p < kParts; ++p) pool.emplace_back(part, p);
        part(0);
    } else {
        for (int p = 0; p < kParts; ++p) part(p);
    }
    Eigen::MatrixXd within = parts[0];
    for (int p = 1; p < kParts; ++p) within += parts[p];
    within = within.selfadjointView<Eigen::Lower>();
    within /= samples;

    // Between-class scatter, every class weighted alike (they have the same number of variants).
    Eigen::MatrixXd centred(kFeatures, static_cast<Eigen::Index>(set.size()));
    for (std::size_t c = 0; c < set.size(); ++c) centred.col(static_cast<Eigen::Index>(c)) = means[c] - mean;
    const Eigen::MatrixXd between = centred * centred.transpose() / static_cast<double>(set.size());

    const double ridge = options.regularisation * within.diagonal().mean();
    within.diagonal().array() += ridge;

    // Eigenvectors come normalised so that v' * within * v = 1: unit within-class variance.
    Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::MatrixXd> solver(between, within);
    const Eigen::Index n = options.outputs;
    Discriminant d;
    d.directions.resize(n, kFeatures);
    d.eigenvalues.resize(n);
    for (Eigen::Index j = 0; j < n; ++j) {
        const Eigen::Index from = kFeatures - 1 - j; // ascending order: the largest last
        d.directions.row(j) = solver.eigenvectors().col(from).transpose();
        d.eigenvalues[j] = solver.eigenvalues()[from];
    }
    d.mean = mean;
    return d;
}

} // namespace scribo::dictgen
