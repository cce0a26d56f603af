// The company set-up windows' decisions and the custom fields' geometry, as tables.
#include "masterdata/company/CompanyRules.h"
#include "masterdata/company/CustomFieldLayout.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

namespace L = CustomFieldLayout;

// Checks the decisions behind the company windows and the geometry of custom fields as plain
// functions, with no dialog or database. Most tests run tables of inputs and expected results,
// chosen at the limits where an answer changes. The geometry works on a grid of 8 pixels that
// starts at x 5 and y 15, and the expected positions mostly follow from that. The same area, 400
// by 200 with a panel of 25 at the bottom, serves the snapping, dragging and placing checks.
TEST(CompanyRules, TheSixChecksRefuseInOrder)
{
    // Passes every check, with the e-mail left empty, so each case below fails through its own
    // change.
    const TCompanyValues valid{"Harbor Lane", "", true, true, true, true};
    struct Case {
        const char* name;
        std::function<void(TCompanyValues&)> change;
        const char* text;
        const char* focus;
    };
    // Each case but the last also breaks the check that comes next, so the expected text or focus
    // proves which one ran first. The focus tells the bill and ship cases apart, as their texts
    // are the same.
    const Case cases[] = {
        {"blank name, bad mail", [](auto& v) { v.Name = "   "; v.Email = "x"; }, "Company name can't be blank!", "edtName"},
        {"short mail domain", [](auto& v) { v.Email = "a@b.co"; v.BillState = false; }, "Entered e-mail is invalid!", "edtEMail"},
        {"bill state", [](auto& v) { v.BillState = false; v.ShipState = false; }, "You must select State/Province!", "cbBillState"},
        {"ship state", [](auto& v) { v.ShipState = false; v.BillCountry = false; }, "You must select State/Province!", "cbShipState"},
        {"bill country", [](auto& v) { v.BillCountry = false; v.ShipCountry = false; }, "You must select Country!", "cbBillCountry"},
        {"ship country", [](auto& v) { v.ShipCountry = false; }, "You must select Country!", "cbShipCountry"},
    };
    for (const Case& c : cases) {
        TCompanyValues v = valid;
        c.change(v);
        const auto refusal = CheckCompany(v);
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(refusal->Text, c.text) << c.name;
        EXPECT_STREQ(refusal->Focus, c.focus) << c.name;
    }
    EXPECT_FALSE(CheckCompany(valid));
    TCompanyValues mail = valid;
    mail.Email = "office@harbor.example";
    EXPECT_FALSE(CheckCompany(mail));
    // Names are compared after trimming, so " Harbor" is no rename. An empty old name means there
    // are no settings to move.
    EXPECT_TRUE(RenamesSettings("Harbor", " Harbour "));
    EXPECT_FALSE(RenamesSettings("Harbor", " Harbor"));
    EXPECT_FALSE(RenamesSettings("", "New"));
}

TEST(CompanyRules, APictureIsFittedIntoTheLogoArea)
{
    const struct {
        // The smaller ratio of the 205 by 65 area decides and nothing is enlarged. For 300 by 300
        // the height limits it to 65 by 65; for 1000 by 60 the width does, and 60 * 0.205 = 12.3
        // gives 12.
        QSize picture, shown;
    } cases[] = {{{410, 65}, {205, 33}}, {{100, 50}, {100, 50}}, {{205, 65}, {205, 65}}, {{300, 300}, {65, 65}}, {{1000, 60}, {205, 12}}};
    for (const auto& c : cases)
        EXPECT_EQ(FitPicture(c.picture), c.shown) << c.picture.width() << "x" << c.picture.height();
}

TEST(CompanyRules, OptionsRefuseNoWorkingCompanyThenTheFirstTooLongGenerator)
{
    // 60 letters and 4 stars make 64 characters, the longest mask accepted; the next one has 65.
    const QString mask64 = QString(60, QLatin1Char('A')) + QStringLiteral("****");
    const QString mask65 = QString(61, QLatin1Char('A')) + QStringLiteral("****");
    const QVector<TGeneratorValues> fine = {{"Customer Code", "C-****", 12}, {"Long", mask64, 1}};
    EXPECT_FALSE(CheckOptions(true, true, fine));
    // Two masks are too long, so the index 1 expected below shows that the first of them is
    // reported.
    const QVector<TGeneratorValues> bad = {{"Customer Code", "C-****", 12}, {"Long", mask65, 1}, {"Longer", mask65 + "B", 1}};
    const auto refusal = CheckOptions(true, true, bad);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->Text, TooLongCode);
    EXPECT_EQ(refusal->Generator, 1);
    EXPECT_FALSE(CheckOptions(true, false, bad));   // the company choice alone stores no generator
    // The same bad masks are passed, yet the missing company is reported, so that check comes
    // first.
    EXPECT_EQ(CheckOptions(false, true, bad)->Text, NoWorkingCompany);
    // The first value wins if it is set, then the second, and the default is used when both are
    // empty.
    EXPECT_EQ(ListColor("", "", DefaultColor1), 0xFFEEDD);
    EXPECT_EQ(ListColor("", "255", DefaultColor2), 255);
    EXPECT_EQ(ListColor("65280", "255", DefaultColor2), 65280);
}

TEST(CustomFieldLayoutRules, SnappingClampingAndHeights)
{
    const L::TArea area{{400, 200}, 25};   // usable bottom 170
    const struct {
        QPoint in, out;
    } snaps[] = {{{5, 15}, {5, 15}},     {{8, 18}, {5, 15}},   {{9, 20}, {5, 23}},   {{10, 19}, {13, 15}},
                 {{-20, -3}, {5, 15}},   {{399, 100}, {389, 103}}, {{100, 174}, {101, 174}}};
    for (const auto& s : snaps)
        EXPECT_EQ(L::Snap(s.in, area), s.out) << s.in.x() << "," << s.in.y();
    const struct {
        int from, to, height;
    } heights[] = {{21, 22, 24}, {21, 30, 30}, {30, 23, 21}, {24, 10, 21}, {21, 21, 21}};
    for (const auto& h : heights)
        EXPECT_EQ(L::ResizedHeight(h.from, h.to), h.height) << h.from << "->" << h.to;
    // A drag moves by whole grid steps and never out of the box.
    const QRect field(13, 23, 150, 21);
    // 7 pixels are less than a step, so nothing moves; below, 17 and 9 count as 16 and 8.
    EXPECT_EQ(L::DragStep(field, {7, 7}, 0, area), field);
    EXPECT_EQ(L::DragStep(field, {17, 9}, 0, area), QRect(29, 31, 150, 21));
    EXPECT_EQ(L::DragStep(field, {-16, 0}, 0, area).left(), 13);   // 13 - 16 would pass the left edge
    EXPECT_EQ(L::DragStep(field, {0, 8}, 4, area).height(), 29);
    EXPECT_EQ(L::DragStep(QRect(13, 23, 150, 24), {0, -8}, 4, area).height(), 21);
    // Mode 1 moves the left edge, so the width gives up what the position gains: 13 + 150 and 21 +
    // 142 are both 163.
    EXPECT_EQ(L::DragStep(field, {8, 0}, 1, area), QRect(21, 23, 142, 21));   // the right edge stays
}

TEST(CustomFieldLayoutRules, ANewFieldIsPlacedInsideTheBox)
{
    const L::TArea area{{400, 200}, 25};
    // Label 60, editor 96: pulled left of the right edge, right of the left edge, up above the panel.
    EXPECT_EQ(L::PlaceNewField({380, 40}, 60, 96, 21, area).left() + 60 + 96 <= 400 - 5, true);
    // The width is 60 + 96 = 156. On the grid, 237 ends at 393, within the limit of 395; the next
    // column, 245, would end at 401.
    EXPECT_EQ(L::PlaceNewField({380, 40}, 60, 96, 21, area), QRect(237, 39, 156, 21));
    EXPECT_EQ(L::PlaceNewField({10, 40}, 60, 96, 21, area).left(), 5);
    EXPECT_EQ(L::PlaceNewField({100, 190}, 60, 96, 21, area).bottom() < area.UsableBottom(), true);
}

TEST(CustomFieldLayoutRules, AutoAlignFormsColumnsAndTabOrderFollowsThem)
{
    // Editors 49 pixels apart share a column, 50 apart do not.
    const auto aligned = [](int second) {
        // A column is judged by where the editors start, the field's left plus its label width:
        // here 55 and 55 + second.
        const QVector<L::TFieldBox> fields = {{QRect(5, 15, 150, 21), 50}, {QRect(5 + second, 60, 150, 21), 50}};
        return L::AutoAlign(fields);
    };
    const QVector<QRect> near = aligned(49);
    EXPECT_EQ(near[0].left(), near[1].left());
    const QVector<QRect> apart = aligned(50);
    EXPECT_NE(apart[0].left(), apart[1].left());
    // A second column's top within 20 pixels of the first column's takes it; rows spread evenly.
    const QVector<L::TFieldBox> grid = {{QRect(5, 15, 150, 21), 50},
                                        {QRect(5, 40, 160, 21), 50},
                                        {QRect(5, 120, 150, 21), 50},
                                        {QRect(200, 50, 150, 21), 60}};
    const QVector<QRect> rects = L::AutoAlign(grid);
    EXPECT_EQ(rects[0].left() + 50, rects[1].left() + 50);   // editors on the widest's
    EXPECT_EQ(rects[1].top() - rects[0].bottom(), rects[2].top() - rects[1].bottom());
    // The fourth field's editor starts at 260, far from the others at 55, so it forms a second
    // column and takes the top of the first column's middle row.
    EXPECT_EQ(rects[3].top(), rects[1].top());
    const QVector<int> order = L::TabOrderByColumn({{QRect(200, 15, 150, 21), 50},
                                                    {QRect(5, 60, 150, 21), 50},
                                                    {QRect(5, 15, 150, 21), 50},
                                                    {QRect(200, 40, 150, 21), 50}});
    // The editors start at 250 or 55. The left column goes first from top to bottom, which gives 2
    // and 1, then the right one with 0 and 3.
    EXPECT_EQ(order, (QVector<int>{2, 1, 0, 3}));
}

}  // namespace
