#include "controls/platform/standard_properties.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using automation::Variant;

// A control's colour surface, recording the order the setters are called in.
struct Colours {
    OleColorValue back = 0, fore = 0, focusBack = 0, focusFore = 0;
    std::vector<std::string> set;
    OleColorValue BackColor() const { return back; }
    void BackColor(OleColorValue c) { back = c, set.push_back("BackColor"); }
    OleColorValue ForeColor() const { return fore; }
    void ForeColor(OleColorValue c) { fore = c, set.push_back("ForeColor"); }
    OleColorValue FocusBackColor() const { return focusBack; }
    void FocusBackColor(OleColorValue c) { focusBack = c, set.push_back("FocusBackColor"); }
    OleColorValue FocusForeColor() const { return focusFore; }
    void FocusForeColor(OleColorValue c) { focusFore = c, set.push_back("FocusForeColor"); }
};

TEST(StandardPropertiesTest, FontKeepsOnlyWhatDiffersFromTheAmbientAndBadTextReadsAsIt) {
    const QFont ambient("Sans", 9);
    QFont bold("Serif", 12);
    bold.setBold(true);
    PropertyBag bag;
    StandardProperties::WriteFont(bag, "Font", ambient, ambient);
    EXPECT_FALSE(bag.Contains("Font"));
    EXPECT_EQ(StandardProperties::ReadFont(bag, "Font", ambient), ambient);
    StandardProperties::WriteFont(bag, "Font", bold, ambient);
    EXPECT_EQ(StandardProperties::ReadFont(PropertyBag::FromJson(bag.ToJson()), "Font", ambient),
              bold);
    bag.WriteProperty("Font", Variant("Serif,12,bold"));
    EXPECT_EQ(StandardProperties::ReadFont(bag, "Font", ambient), ambient);
}

TEST(StandardPropertiesTest, ColoursDefaultToTheWindowsAndReadBackInOrder) {
    // A new control's colours are the bag's defaults, so none is written.
    Colours fresh;
    StandardProperties::SetDefaultColors(fresh);
    PropertyBag bag;
    StandardProperties::WriteColors(bag, fresh);
    EXPECT_TRUE(bag.IsEmpty());
    Colours read;
    StandardProperties::ReadColors(bag, read);
    EXPECT_EQ(read.back, OleColor::kWindowBackground);
    EXPECT_EQ(read.focusFore, OleColor::kWindowText);
    EXPECT_EQ(read.set, (std::vector<std::string>{"BackColor", "ForeColor", "FocusBackColor",
                                                  "FocusForeColor"}));

    const Colours set{0x00112233u, 0x00445566u, OleColor::kButtonFace, 0x000000FFu, {}};
    StandardProperties::WriteColors(bag, set);
    Colours copy;
    StandardProperties::ReadColors(bag, copy);
    EXPECT_EQ(copy.back, set.back);
    EXPECT_EQ(copy.fore, set.fore);
    EXPECT_EQ(copy.focusBack, set.focusBack);
    EXPECT_EQ(copy.focusFore, set.focusFore);
}

}  // namespace
}  // namespace quillet
