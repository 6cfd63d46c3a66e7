// Form resources: inheritance, overrides, and loud failures for resources that do not fit.
#include <gtest/gtest.h>

#include "TestForms.h"
#include "core/Application.h"
#include "core/Exceptions.h"
#include "core/FormResource.h"
#include "robot/Robot.h"

namespace {

// The reset happens after each test and not before it, so a test here relies on the previous one
// having cleaned up.
class ResourceTest : public ::testing::Test {
protected:
    void TearDown() override {
        Application().FreeAllForms();
        ResetTestState();
    }
    TRobot robot;
};

TEST_F(ResourceTest, ADerivedResourceInheritsOverridesAndAddsComponents) {
    TDerivedForm* form = nullptr;
    Application().CreateForm(form);
    EXPECT_EQ(form->Caption(), "Derivado");
    EXPECT_EQ(form->Width(), 200);
    EXPECT_EQ(form->HelpContext(), 7);
    auto* bar = FindAs<TWinControl>(*form, "bar");
    EXPECT_EQ(bar->Left(), 1);
    EXPECT_EQ(bar->Width(), 300);
    EXPECT_EQ(FindAs<TWinControl>(*form, "first")->Color(), clPurple);
    EXPECT_EQ(FindAs<TWinControl>(*form, "first")->Width(), 10);
    // A component may hang from another component of the resource, as added does from bar, while
    // body hangs directly from the form.
    EXPECT_EQ(FindAs<TWinControl>(*form, "added")->Parent(), bar);
    EXPECT_EQ(FindAs<TWinControl>(*form, "body")->Parent(), form);
    // The base resource binds OnEnter of "first" by name; it still reaches the base handler.
    form->Show();
    // Contains is used because showing the form may record other entries too.
    EXPECT_TRUE(Transcript().contains("first enter"));
}

TEST_F(ResourceTest, AResourceIsReadFromTheFirstRootThatHasIt) {
    const QJsonObject merged = ReadFormResource("TestDerived");
    // The merged object carries the derived class name, not the "TBaseForm" of the base resource.
    EXPECT_EQ(merged["class"].toString(), "TDerivedForm");
    EXPECT_THROW(ReadFormResource("NoSuchForm"), EResourceError);
    // A new root goes to the front of the search. This one holds nothing, so finding TestBase
    // afterwards shows that the lookup moves on to later roots.
    AddFormResourceRoot(":/nowhere");
    EXPECT_EQ(FormResourceRoots().first(), ":/nowhere");
    EXPECT_EQ(ReadFormResource("TestBase")["class"].toString(), "TBaseForm");
    // The list of roots is shared, so a root left behind would be searched first by later tests.
    RemoveFormResourceRoot(":/nowhere");
}

}  // namespace
