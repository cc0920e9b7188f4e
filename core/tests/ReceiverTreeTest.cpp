#include "core/CommandCodes.h"
#include "core/TBasicReceiver.h"
#include "core/TToolAction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scribo;

namespace {

using Journal = std::vector<std::string>;

// A leaf that raises a code while it is still handling a point.
class RaisingLeaf : public TBasicReceiver {
public:
    RaisingLeaf(Journal& journal, int code) : journal_(journal), code_(code) {}
    void PutPoint(int, int, int) override {
        journal_.push_back("leaf point begins");
        RaiseCommand(code_);
        journal_.push_back("leaf point ends");
    }

private:
    Journal& journal_;
    int code_;
};

// A leaf that consumes every command it gets.
class ConsumingLeaf : public TBasicReceiver {
public:
    explicit ConsumingLeaf(Journal& journal) : journal_(journal) {}
    void PutPoint(int, int, int) override {}
    void PutCommand(int code) override { journal_.push_back("coordinator " + std::to_string(code)); }

private:
    Journal& journal_;
};

// A middle level that notes what passes and leaves the passing on to the base.
class PassingMiddle : public TBasicReceiver {
public:
    explicit PassingMiddle(Journal& journal) : journal_(journal) {}
    void PutPoint(int, int, int) override {}
    void PutCommand(int code) override {
        journal_.push_back("switch " + std::to_string(code));
        TBasicReceiver::PutCommand(code);
    }

private:
    Journal& journal_;
};

// The root: on cmSignExit it shows the candidates by sending a command down to another child,
// the way the real root reacts to the end of signature mode.
class Root : public TBasicReceiver {
public:
    Root(Journal& journal, TBasicReceiver& coordinator) : journal_(journal), coordinator_(coordinator) {}
    void PutPoint(int, int, int) override {}
    void PutCommand(int code) override {
        journal_.push_back("root " + std::to_string(code));
        if (code == cmSignExit) {
            coordinator_.PutCommand(cmShowCandidates);
        }
        RaiseCommand(code);
    }

private:
    Journal& journal_;
    TBasicReceiver& coordinator_;
};

struct Tree {
    Journal journal;
    RaisingLeaf leaf{journal, cmSignExit};
    PassingMiddle modeSwitch{journal};
    ConsumingLeaf coordinator{journal};
    Root root{journal, coordinator};

    Tree() {
        BindToParent(leaf, modeSwitch);
        BindToParent(modeSwitch, root);
        BindToParent(coordinator, root);
    }
};

} // namespace

TEST(ReceiverTree, CodeRaisedDuringPointClimbsAndComesBackDownBeforeThePointReturns) {
    Tree tree;
    std::vector<int> atMainForm;
    tree.root.OnCommand = [&](int code) { atMainForm.push_back(code); };

    tree.leaf.PutPoint(10, 20, 0);

    EXPECT_EQ(tree.journal,
              (Journal{"leaf point begins", "switch 102", "root 102", "coordinator 107", "leaf point ends"}));
    EXPECT_EQ(atMainForm, std::vector<int>{cmSignExit});
}

TEST(ReceiverTree, UnassignedEventSwallowsCodes) {
    Tree tree; // the root's own event stays unassigned
    tree.leaf.PutPoint(1, 1, 0);
    EXPECT_EQ(tree.journal.back(), "leaf point ends");

    tree.leaf.OnCommand = nullptr;
    tree.journal.clear();
    tree.leaf.PutPoint(1, 1, 0);
    EXPECT_EQ(tree.journal, (Journal{"leaf point begins", "leaf point ends"}));
}

TEST(ReceiverTree, ToolActionIsACommandSourceOnly) {
    Journal journal;
    PassingMiddle signOn{journal};
    TToolAction tool;
    BindToParent(tool, signOn);
    std::vector<int> above;
    signOn.OnCommand = [&](int code) { above.push_back(code); };

    tool.PutPoint(5, 5, 0);
    tool.Reset();
    tool.PutCommand(cmSignClear);

    EXPECT_EQ(journal, Journal{"switch 101"});
    EXPECT_EQ(above, std::vector<int>{cmSignClear});
}
