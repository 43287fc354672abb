/*
 * Drives gadgets through an App and its GadgetManager and checks hits, drawing, updates, focus,
 * dragging and removal. Probes write their updates, draws and deletions to a Journal in the
 * fixture, so a test can compare the exact order of events even after a probe is gone. Mouse input
 * is given by calling the mouse methods directly, and the results are read from fields such as the
 * current region, the cursor, the focus and the mouse interceptor. Kill does not remove a gadget
 * at once: the tests call the manager's Update before they expect it to be gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/gadget/CircleRegion.h"
#include "engine/gadget/Gadget.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/gadget/MouseRegion.h"
#include "engine/gadget/SliderThumb.h"
#include "tests/support/TestPlatform.h"

namespace {

// What happened to the probes, kept outside them so that it outlives their deletion.
struct Journal {
    std::vector<std::string> events;
    void Add(const std::string& e) { events.push_back(e); }
};

// The journal is borrowed and must outlive the probe, since the destructor still writes to it.
class Probe : public Gadget {
public:
    Probe(App* app, Journal* journal, const char* probeName, float px, float py, float w, float h)
        : Gadget(app), journal(journal)
    {
        name = probeName;
        x = px;
        y = py;
        width = w;
        height = h;
    }
    ~Probe() override { journal->Add(std::string("delete ") + name); }
    void Update() override
    {
        // Written before the hook runs, so whatever the hook sets off appears after the probe's
        // own line.
        journal->Add(std::string("update ") + name);
        if (onUpdate)
            onUpdate(this);
    }
    void Draw(Graphics*) override { journal->Add(std::string("draw ") + name); }

    Journal* journal;
    std::function<void(Probe*)> onUpdate;
};

class GadgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testPlatform.Install();
        app = std::make_unique<App>();
        manager = app->gadgetManager;
    }
    // The journal is declared after the app and would be destroyed before it. Dropping the app
    // here means that a probe deleted along with it still has a journal to write to.
    void TearDown() override { app.reset(); }

    Probe* Add(const char* name, float x = 0, float y = 0, float w = 100, float h = 100)
    {
        // Not deleted by the tests: once added and killed, a probe is deleted in the manager's
        // removal pass.
        Probe* probe = new Probe(app.get(), &journal, name, x, y, w, h);
        manager->Add(probe);
        return probe;
    }

    tw_test::TestPlatform testPlatform;
    std::unique_ptr<App> app;
    GadgetManager* manager = nullptr;
    Journal journal;
};

}  // namespace

TEST(MouseRegions, RectangleAndCircleEdges)
{
    // Covers x from 10 to 39 and y from 20 to 59: the left and top edges are inside, 10 + 30 and
    // 20 + 40 are outside.
    MouseRegion rect(10, 20, 30, 40);
    EXPECT_TRUE(rect.HitTest(10, 20));
    EXPECT_TRUE(rect.HitTest(39, 59));
    EXPECT_FALSE(rect.HitTest(40, 20));
    EXPECT_FALSE(rect.HitTest(10, 60));
    // A point is inside when its squared distance is below 25: (3,3) gives 18 and (4,2) gives 20,
    // but (3,4) gives exactly 25.
    CircleRegion circle(0, 0, 5);
    EXPECT_TRUE(circle.HitTest(3, 3));
    EXPECT_TRUE(circle.HitTest(4, 2));
    EXPECT_FALSE(circle.HitTest(3, 4));  // exactly on the rim
    EXPECT_FALSE(circle.HitTest(5, 0));
}

TEST_F(GadgetTest, LaterOverlappingRegionWinsAndEitherCursorFlagHolds)
{
    Probe* gadget = Add("g");
    MouseRegion hand(0, 0, 50, 50), plain(0, 0, 50, 50), disabled(0, 0, 50, 50);
    hand.handCursor = true;
    disabled.ibeamCursor = true;
    disabled.enabled = false;
    gadget->regions.Add(&hand);
    gadget->regions.Add(&plain);
    // Added last, so it would win at (10,10) if it were enabled. Being disabled, it neither
    // becomes the current region nor shows its I-beam cursor.
    gadget->regions.Add(&disabled);
    gadget->MouseMove(10, 10);
    EXPECT_EQ(gadget->currentRegion, &plain);
    // The current region sets no cursor itself; the hand comes from the region beneath it.
    EXPECT_EQ(app->currentCursor, platform::Cursor::Hand);
    gadget->MouseMove(70, 70);
    EXPECT_EQ(gadget->currentRegion, nullptr);
    EXPECT_EQ(app->currentCursor, platform::Cursor::Arrow);
    gadget->MouseDown(70, 70, 0);  // no current region: nothing happens
}

TEST_F(GadgetTest, SliderHoldsItsEndsAndKeepsTheGrabOffset)
{
    app->windowWidth = 1600;
    app->windowHeight = 1200;
    app->SetLogicalResolution(800, 600);  // scale 2
    SliderThumb slider(app.get(), 100, 50, 220, 20, 20, 0.5f);  // free length 200, thumb centre 110
    EXPECT_TRUE(slider.HitTest(100 + 100, 55));
    EXPECT_TRUE(slider.HitTest(100 + 120, 55));
    EXPECT_FALSE(slider.HitTest(100 + 121, 55));

    // MouseDown takes positions relative to the slider, HitTest does not. The offset is kept as a
    // part of the free length: (120 - 110) / 200 = 0.05.
    slider.MouseDown(120, 5, 0);  // 10 units right of the centre
    EXPECT_FLOAT_EQ(slider.grabOffset, 0.05f);
    EXPECT_EQ(app->mouseInterceptor, &slider.drag);
    // Window pixels: the thumb follows without jumping under the pointer.
    app->mouseInterceptor->MouseDrag(2 * (100 + 10 + 140), 0);
    // The window position 500 is 250 in logical units and 150 within the slider. Less half the
    // thumb that is 140 of 200, or 0.70, and the grab offset then comes off, leaving 0.65.
    EXPECT_NEAR(slider.value, 0.70f - 0.05f, 1e-6f);
    EXPECT_TRUE(slider.changed);
    const struct {
        int windowX;
        float value;
    } ends[] = {{-400, 0.0f}, {0, 0.0f}, {5000, 1.0f}};
    // Compared exactly, because a value beyond either end is held at 0 or 1.
    for (const auto& end : ends) {
        app->mouseInterceptor->MouseDrag(end.windowX, 0);
        EXPECT_EQ(slider.value, end.value) << end.windowX;
    }
    app->mouseInterceptor->MouseUp();
    EXPECT_EQ(app->mouseInterceptor, nullptr);
}

TEST_F(GadgetTest, SliderGoneMidDragReleasesTheMouse)
{
    {
        SliderThumb slider(app.get(), 0, 0, 220, 20, 20, 0.5f);
        slider.MouseDown(110, 5, 0);
        ASSERT_EQ(app->mouseInterceptor, &slider.drag);
    }
    // The slider went out of scope without a MouseUp, so its destruction has to clear the
    // interceptor. Otherwise the calls below would go through a dangling pointer.
    EXPECT_EQ(app->mouseInterceptor, nullptr);
    app->MouseDrag(10, 10);  // reaches no freed thumb
    app->MouseMove(10, 10);
}

TEST_F(GadgetTest, LaterGadgetIsOnTopAndExclusiveShutsOthersOut)
{
    Probe* below = Add("below", 0, 0, 200, 200);
    Probe* above = Add("above", 100, 100, 200, 200);
    EXPECT_EQ(manager->GadgetAt(150, 150), above);
    EXPECT_EQ(manager->GadgetAt(50, 50), below);
    EXPECT_EQ(manager->GadgetAt(300, 300), nullptr);  // right and bottom edges are outside
    manager->Draw(nullptr);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"draw below", "draw above"}));
    manager->exclusive = below;
    // The other probe still covers this point and is on top, but is passed over. At (250,250) only
    // that one lies, so nothing is hit.
    EXPECT_EQ(manager->GadgetAt(150, 150), below);
    EXPECT_EQ(manager->GadgetAt(250, 250), nullptr);
    manager->Add(below);  // listed already: ignored
    EXPECT_EQ(manager->gadgets.Count(), 2);
}

TEST_F(GadgetTest, KilledGadgetLeavesInTheNextRemovalPassWithItsChildren)
{
    Probe* parent = new Probe(app.get(), &journal, "parent", 0, 0, 10, 10);
    // The child lives on the stack. Adding the parent lists it too, but removal may only unlist
    // it, never delete it.
    Probe child(app.get(), &journal, "child", 0, 0, 10, 10);
    parent->children.Add(&child);
    manager->Add(parent);
    ASSERT_EQ(manager->gadgets.Count(), 2);
    EXPECT_EQ(child.manager, manager);
    manager->exclusive = parent;

    parent->Kill();
    // Still there, hit and broadcast to, until the update turn's removal pass.
    EXPECT_EQ(manager->GadgetAt(5, 5), parent);
    journal.events.clear();
    manager->Update();
    // The killed parent gets no update although its child still does, and no deletion of the child
    // is recorded.
    EXPECT_EQ(journal.events, (std::vector<std::string>{"update child", "delete parent"}));
    EXPECT_EQ(manager->gadgets.Count(), 0);
    EXPECT_EQ(manager->exclusive, nullptr);
    EXPECT_EQ(child.manager, nullptr);
    EXPECT_STREQ(app->currentOperation, "Update");
}

TEST_F(GadgetTest, UpdatePassReachesNewGadgetsSkipsKilledAndPausedOnes)
{
    Probe* first = Add("first");
    Probe* second = Add("second");
    Add("paused")->paused = true;
    Probe* spawned = nullptr;
    // The first probe kills the second before its turn and adds another at the end of the list.
    // The same pass skips the one and reaches the other, and the deletion comes after all the
    // updates.
    first->onUpdate = [&](Probe*) {
        second->Kill();
        if (!spawned)
            spawned = Add("spawned");
    };
    manager->Update();
    EXPECT_EQ(journal.events, (std::vector<std::string>{"update first", "update spawned", "delete second"}));
}

TEST_F(GadgetTest, FocusGoesBackToTheLatestHolderStillListed)
{
    Probe* a = Add("a");
    Probe* b = Add("b");
    Probe* c = Add("c");
    a->SetFocus(true);
    b->SetFocus(true);
    c->SetFocus(true);
    EXPECT_EQ(manager->focus, c);
    // Here b no longer has the focus but is still remembered as an earlier holder. If it stayed
    // remembered after its deletion, the focus could go back to a freed gadget.
    b->Kill();
    c->Kill();
    manager->Update();
    EXPECT_EQ(manager->focus, a);  // b left the stack before c handed the focus back
    a->SetFocus(false);
    EXPECT_EQ(manager->focus, nullptr);

    Probe loose(app.get(), &journal, "loose", 0, 0, 1, 1);
    loose.SetFocus(true);  // not listed: cannot take the focus
    EXPECT_EQ(manager->focus, nullptr);
}
