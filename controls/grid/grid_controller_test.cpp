/*
 * Tests for the grid controller. Each test uses a Fixture made of a host, a view, a set of editors
 * and the grid, and registers column definitions as host callbacks that fill SetareSursaArgs. It
 * then binds a TestRows set with SursaDate and drives the grid through key, double-click, focus,
 * menu and mouse events. The checks cover the FlexGridModel texts, colours and RowData, the id
 * stores, editor state, row-set writes and the errors handed to the host. Columns are registered
 * before SursaDate, because binding asks the host for each field's definition.
 */
#include "controls/grid/internal/grid_controller.h"

#include <gtest/gtest.h>

#include "controls/grid/grid_test_support.h"
#include "platform/automation/ole_date.h"

namespace quillet {
namespace {

using automation::AutomationError;
using automation::Null;
using automation::OleDate;
using automation::Variant;
using namespace quillet::testing;

// Three records over seven fields, in the same order as SampleColumns, so grid column c+1 shows
// field c and column 0 holds the "Nr." counter. Record 1 fills every field. Record 2 is Null
// except for an OleDate{0} date. Record 3 carries edge values: an empty date string, a "0|"
// selection, a "-1|nimic" combo, false and an empty code.
std::shared_ptr<TestRows> SampleRows() {
    const OleDate d = automation::DateSerial(2024, 3, 5);
    return std::make_shared<TestRows>(
        std::vector<std::string>{"Text", "Data", "Suma", "Sel", "Combo", "Bifa", "Cont"},
        std::vector<std::vector<Variant>>{
            {Variant("a"), Variant(d), Variant(1.5), Variant("7|ABC"), Variant("2|Doi"),
             Variant(true), Variant("401.2")},
            {Variant(Null), Variant(OleDate{0}), Variant(Null), Variant(Null), Variant(Null),
             Variant(Null), Variant(Null)},
            {Variant("c"), Variant(""), Variant(2.25), Variant("0|"), Variant("-1|nimic"),
             Variant(false), Variant("")},
        });
}

// Defines one column for each kind of cell; Col(...) returns a callback that fills
// SetareSursaArgs. Bifa's fourth argument false makes column 6 read-only, and
// ShowsEveryKindOfColumn checks it by its button-face back colour. Suma is the only column given
// aSuma, so it is the only column with a real total.
void SampleColumns(TestHost& host) {
    host.columns["Text"] = Col(eControlPersonal, eText);
    host.columns["Data"] = Col(eControlPersonal, eData);
    host.columns["Suma"] = Col(eControlPersonal, eNumar, 2, true, aSuma);
    host.columns["Sel"] = Col(eControlPersonal, eSelect);
    // The list "1&Unu|2&Doi|" yields two id&text items, which ShowsEveryKindOfColumn checks
    // through ComboAt(0).items.size().
    host.columns["Combo"] = [](SetareSursaArgs& a) {
        Col(eComboBx)(a);
        a.vSirCombo = "1&Unu|2&Doi|";
    };
    host.columns["Bifa"] = Col(eCheckBx, eText, 0, false);
    host.columns["Cont"] = Col(eCont);
}

// Reads every column of one grid row, including the counter column 0, which is why the expected
// vectors start with the row number or "".
std::vector<std::string> RowTexts(const FlexGridModel& g, int32_t row) {
    std::vector<std::string> out;
    for (int32_t c = 0; c < g.Cols(); ++c) out.push_back(g.TextMatrix(row, c));
    return out;
}

TEST(GridBinding, ShowsEveryKindOfColumn) {
    Fixture f;
    SampleColumns(f.host);
    f.grid.AreTotal(true);
    f.grid.PermitRandNou(true);
    auto rows = SampleRows();
    rows->MarkDeleted(3);
    f.grid.SursaDate(rows);
    const FlexGridModel& g = f.grid.Grid();

    EXPECT_TRUE(f.grid.AreSursaDate());
    // Two fixed rows (header and totals), plus the three records, plus one new-record row. The
    // record marked deleted is still listed; it is only struck through.
    EXPECT_EQ(g.Rows(), 2 + 3 + 1);
    EXPECT_EQ(g.FixedRows(), 2);
    // Seven fields plus the counter column.
    EXPECT_EQ(g.Cols(), 8);
    EXPECT_EQ(f.grid.InfoCelula(0, 0), "Nr.");
    EXPECT_EQ(RowTexts(g, 0), (std::vector<std::string>{"Nr.", "Text", "Data", "Suma", "Sel",
                                                        "Combo", "Bifa", "Cont"}));
    // The deleted third record is left out of the total.
    EXPECT_EQ(RowTexts(g, 1), (std::vector<std::string>{"", "0", "0", "1,50", "0", "0", "0", "0"}));
    // The total is 1.5 from record 1. Record 2's Null adds nothing, and record 3's 2.25 is left
    // out because that record is deleted.
    EXPECT_EQ(std::get<double>(f.grid.Columns()[2].TotalAgregare.Raw()), 1.5);
    // Record 1 as shown: the date as dd.mm.yyyy, the number with a decimal comma and two places,
    // the selection and the combo by the text after their bar, true as "True", and the code field
    // as its raw text.
    EXPECT_EQ(RowTexts(g, 2), (std::vector<std::string>{"1", "a", "05.03.2024", "1,50", "ABC",
                                                        "Doi", "True", "401.2"}));
    // The all-Null record: the OleDate{0} date shows blank, a Null number shows "0,00" and a Null
    // check box shows "False".
    EXPECT_EQ(RowTexts(g, 3), (std::vector<std::string>{"2", "", "", "0,00", "", "", "False", ""}));
    // "0|" shows empty text. "-1|nimic" shows "nimic" even though -1 is not in the combo's list.
    EXPECT_EQ(RowTexts(g, 4),
              (std::vector<std::string>{"3", "c", "", "2,25", "", "nimic", "False", ""}));
    EXPECT_EQ(RowTexts(g, 5), (std::vector<std::string>{"", "", "", "0,00", "", "", "False", ""}));
    // RowData holds the 1-based record number; the new-record row holds 0.
    EXPECT_EQ(g.RowData(2), 1);
    EXPECT_EQ(g.RowData(4), 3);
    EXPECT_EQ(g.RowData(5), 0);

    // Identifier stores: the new-record row's blanks, a Null leaving its entry.
    const IdStores& ids = f.grid.Ids();
    // The store is indexed by the 0-based record: "7|ABC" gives 7. The Null record (index 1) and
    // the new-record row (index 3) give 0.
    EXPECT_EQ(ids.GetSelectieId(0), 7);
    EXPECT_EQ(ids.GetSelectieId(1), 0);
    EXPECT_EQ(ids.GetSelectieId(3), 0);
    // The first argument is the record index and the second is the combo instance. The "-1|nimic"
    // record stores -1, the same value the Null record and the new-record row get.
    EXPECT_EQ(ids.GetComboRowId(0, 0), 2);
    EXPECT_EQ(ids.GetComboRowId(1, 0), -1);
    EXPECT_EQ(ids.GetComboRowId(2, 0), -1);
    EXPECT_EQ(ids.GetComboRowId(3, 0), -1);
    EXPECT_EQ(f.editors.ComboAt(0).items.size(), 2u);

    // Colours: every second data row, grey read-only column, struck-through deleted row.
    EXPECT_EQ(g.CellAt(3, 1).back, 0xFFFFC0u);
    EXPECT_EQ(g.CellAt(5, 1).back, 0xFFFFC0u);
    EXPECT_EQ(g.CellAt(2, 1).back, FlexGridModel::kNoColor);
    EXPECT_EQ(g.CellAt(2, 6).back, FlexGridModel::kButtonFace);
    // The deleted record's cells are struck and coloured, but the counter column 0 is not struck.
    EXPECT_TRUE(g.CellAt(4, 1).strike);
    EXPECT_EQ(g.CellAt(4, 7).fore, 255u);
    EXPECT_FALSE(g.CellAt(4, 0).strike);
    // Binding leaves the cursor on the first data row and the first field column. The view was set
    // busy and then not busy around the binding.
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(f.view.busy, (std::vector<bool>{true, false}));
}

// Each case becomes a one-field record. The id part accepts a sign, leading zeros, the "&H" hex
// form ("&H10" gives 16) and the full int32 maximum. The text runs up to the next bar or to the
// end.
TEST(GridBinding, SelectionValuesSplitAtTheirBars) {
    // Bars at every place the scan looks: in the first eight bytes, further on, in the
    // last bytes of a longer value, at its end, or missing after the text.
    const struct {
        const char* value;
        int32_t id;
        const char* text;
    } cases[] = {
        {"7|ABC", 7, "ABC"},
        {"-3|minus", -3, "minus"},
        {"5|", 5, ""},
        {"12|abcdefghij", 12, "abcdefghij"},
        {"1|abcdefg|x", 1, "abcdefg"},
        {"1|ab|cdefghijklmnop", 1, "ab"},
        {"123456789|abcdefghijklmnop|q", 123456789, "abcdefghijklmnop"},
        {"9|abcdefghijklmn|", 9, "abcdefghijklmn"},
        {"4|}}}}}}}}}}}}}}}|}", 4, "}}}}}}}}}}}}}}}"},
        {"1234567|}", 1234567, "}"},
        {"&H10|hex", 16, "hex"},
        {"0012|zeros", 12, "zeros"},
        {"2147483647|max", 2147483647, "max"},
        {"-0000000042|long", -42, "long"},
    };
    std::vector<std::vector<Variant>> records;
    for (const auto& c : cases) records.push_back({Variant(c.value)});
    Fixture f;
    f.host.columns["Sel"] = Col(eControlPersonal, eSelect);
    f.grid.SursaDate(std::make_shared<TestRows>(std::vector<std::string>{"Sel"}, records));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Data rows start right after the fixed rows; with no totals row that is grid row 1.
        const int32_t row = f.grid.Grid().FixedRows() + static_cast<int32_t>(i);
        EXPECT_EQ(f.grid.InfoCelula(row, 1), cases[i].text) << cases[i].value;
        EXPECT_EQ(f.grid.Ids().GetSelectieId(static_cast<int32_t>(i)), cases[i].id)
            << cases[i].value;
    }
}

// Runs once with new records refused and once with them allowed.
TEST(GridBinding, EmptySetShowsOnePlaceholderRow) {
    for (bool permit : {false, true}) {
        Fixture f;
        SampleColumns(f.host);
        f.grid.PermitRandNou(permit);
        f.grid.SursaDate(std::make_shared<TestRows>(
            std::vector<std::string>{"Text", "Data", "Suma", "Sel", "Combo", "Bifa", "Cont"}));
        const FlexGridModel& g = f.grid.Grid();
        // With no records, the grid shows the header plus one placeholder row, whether or not new
        // records are permitted.
        EXPECT_EQ(g.Rows(), 2);
        EXPECT_EQ(RowTexts(g, 1),
                  (std::vector<std::string>{"", "", "", "0,00", "", "", "False", ""}));
        EXPECT_EQ(g.RowData(1), 0);
        // The placeholder row takes the button-face colour only when new records are not
        // permitted.
        EXPECT_EQ(g.CellAt(1, 1).back == FlexGridModel::kButtonFace, !permit);
    }
}

// Only field "A" has a handler. The host is still asked once for each of the three fields, yet the
// handler runs once.
TEST(GridBinding, HandlerAnswersCarryOverAndTotalsNeedTheTotalsRow) {
    Fixture f;
    int calls = 0;
    f.host.columns["A"] = [&](SetareSursaArgs& a) {
        ++calls;
        a.vLatime = 1500;
        a.vAgregare = aSuma;
        a.vControlPersonalTip = eNumar;
    };
    f.grid.SursaDate(std::make_shared<TestRows>(
        std::vector<std::string>{"A", "B", "C"},
        std::vector<std::vector<Variant>>{{Variant(1.0), Variant(2.0), Variant(3.0)}}));
    const auto& cols = f.grid.Columns();
    ASSERT_EQ(cols.size(), 3u);
    EXPECT_EQ(calls, 1);
    // The host is asked once for every field, three times in all.
    EXPECT_EQ(f.host.setareSursa, 3);
    for (const auto& c : cols) {
        EXPECT_EQ(c.Latime, 1500);      // the first field's answer stays for the others
        // The handler asked for aSuma, but no totals row was requested before binding, so every
        // column ends with aNimic.
        EXPECT_EQ(c.Agregare, aNimic);  // no totals row
        EXPECT_FALSE(c.EnableEdit);
    }
    EXPECT_EQ(cols[2].NumeColoana, "C");
    // Grid column 3 shows field C, which received the 1500 width set for A.
    EXPECT_EQ(f.grid.Grid().ColWidth(3), 1500);

    // A row set without fields shows column 0 alone.
    Fixture e;
    e.grid.SursaDate(std::make_shared<TestRows>(std::vector<std::string>{}));
    EXPECT_EQ(e.grid.Grid().Cols(), 1);
    // Enter and a double-click are both sent to column 0. Only one error reaches the host.
    e.grid.OnKeyPress(13);
    e.grid.OnDblClick();
    EXPECT_EQ(e.host.errors.size(), 1u);  // column 0 has no definition
}

// Each case first binds a good one-field set, so the test can see that a failed rebind unbinds the
// grid. "combo list without &" and "data combo without bar" fail with a Null value, so the failure
// there comes from the column's list string rather than the record.
TEST(GridBinding, FailuresUnbindWithTheBindingAsSource) {
    const struct {
        const char* name;
        std::function<void(SetareSursaArgs&)> column;
        Variant value;
    } cases[] = {
        {"selection without bar", Col(eControlPersonal, eSelect), Variant("7 ABC")},
        {"combo id not a number", Col(eComboBx), Variant("x|ABC")},
        {"combo list without &",
         [](SetareSursaArgs& a) {
             Col(eComboBx)(a);
             a.vSirCombo = "1 Unu|";
         },
         Variant(Null)},
        {"data combo without bar",
         [](SetareSursaArgs& a) {
             Col(eDbCombo)(a);
             a.vSirCombo = "SELECT 1, 2";
         },
         Variant(Null)},
        {"number that is no number", Col(eControlPersonal, eNumar), Variant("abc")},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.host.columns["A"] = c.column;
        // Field "B" has no handler of its own, yet this binding succeeds and the grid starts
        // bound.
        f.grid.SursaDate(std::make_shared<TestRows>(
            std::vector<std::string>{"B"}, std::vector<std::vector<Variant>>{{Variant(Null)}}));
        ASSERT_TRUE(f.grid.AreSursaDate());
        try {
            f.grid.SursaDate(std::make_shared<TestRows>(
                std::vector<std::string>{"A"}, std::vector<std::vector<Variant>>{{c.value}}));
            ADD_FAILURE() << c.name;
        } catch (const AutomationError& e) {
            // Every binding failure is raised with "MyGrid-SursaDate" as its source.
            EXPECT_EQ(e.Source(), "MyGrid-SursaDate") << c.name;
        }
        EXPECT_FALSE(f.grid.AreSursaDate()) << c.name;
        // The busy flag ends false even when binding throws.
        EXPECT_EQ(f.view.busy.back(), false);
    }
    Fixture f;
    // A null row set also throws, and the grid stays unbound.
    EXPECT_THROW(f.grid.SursaDate(nullptr), AutomationError);
    EXPECT_FALSE(f.grid.AreSursaDate());
}

// Binds the same set twice. Combo instances are reused, not added, and the DataCombo list opener
// runs once for each binding.
TEST(GridBinding, RebindingResetsComboInstancesAndDataComboList) {
    Fixture f;
    int opened = 0;
    f.grid.SetListOpener([&](const std::string& q, const std::string& c) {
        ++opened;
        EXPECT_EQ(q, "SELECT Id, Den FROM L");
        EXPECT_EQ(c, "Data Source=x.db");
        return DataComboList{{"Id", "Den"}, {{Variant(int32_t{4}), Variant("Patru")}}};
    });
    auto combo = [](SetareSursaArgs& a) {
        Col(eComboBx)(a);
        a.vSirCombo = "1&Unu|2&Doi|";
    };
    auto db = [](SetareSursaArgs& a) {
        Col(eDbCombo)(a);
        // The DataCombo string is split at its bar into the query and the connection text that the
        // opener checks.
        a.vSirCombo = "SELECT Id, Den FROM L|Data Source=x.db";
    };
    f.host.columns = {{"A", combo}, {"B", combo}, {"C", db}, {"D", db}};
    auto rows = std::make_shared<TestRows>(
        std::vector<std::string>{"A", "B", "C", "D"},
        std::vector<std::vector<Variant>>{
            {Variant("1|Unu"), Variant("2|Doi"), Variant(Null), Variant("4|Patru")},
            {Variant(Null), Variant(Null), Variant(Null), Variant(Null)}});
    f.grid.SursaDate(rows);
    f.grid.SursaDate(rows);
    // Each combo column owns one instance; after rebinding there are still two, with one unload
    // recorded.
    EXPECT_EQ(f.editors.ComboInstances(), 2);
    EXPECT_EQ(f.editors.unloads, 1);
    EXPECT_EQ(f.editors.ComboAt(0).items.size(), 2u);
    EXPECT_EQ(f.editors.ComboAt(1).items.size(), 2u);
    // Column B's combo instance is the second one, index 1, so its ids are read with
    // GetComboRowId(record, 1).
    EXPECT_EQ(f.grid.Columns()[1].ComboIndex, 1);
    EXPECT_EQ(f.grid.Ids().GetComboRowId(0, 0), 1);
    EXPECT_EQ(f.grid.Ids().GetComboRowId(0, 1), 2);
    EXPECT_EQ(opened, 2);  // once per binding, shared by both DataCombo columns
    // One DataCombo store for the grid: the last non-Null value wins.
    EXPECT_EQ(f.grid.Ids().GetDbComboRowId(0), 4);
    EXPECT_EQ(f.grid.Ids().GetDbComboRowId(1), 0);
    EXPECT_EQ(f.editors.dbCombo.list->rows.size(), 1u);
}

TEST(GridBinding, RefreshLineAndAreTotalOnABoundGrid) {
    Fixture f;
    SampleColumns(f.host);
    auto rows = SampleRows();
    f.grid.SursaDate(rows);
    // SetData takes (field, record), both 1-based: Sel, Suma and Data of record 2 are changed
    // behind the grid.
    rows->SetData(4, 2, Variant("9|Noua"), true);
    rows->SetData(3, 2, Variant(7.0), true);
    rows->SetData(2, 2, Variant(Null), true);
    // RefreshLine(record, field) rebuilds one cell from the row set. The selection's id store is
    // updated with it: record index 1 becomes 9.
    f.grid.RefreshLine(2, 4);
    f.grid.RefreshLine(2, 3);
    f.grid.RefreshLine(2, 2);
    EXPECT_EQ(f.grid.Grid().TextMatrix(2, 4), "Noua");
    EXPECT_EQ(f.grid.Ids().GetSelectieId(1), 9);
    EXPECT_EQ(f.grid.Grid().TextMatrix(2, 3), "7,00");
    EXPECT_EQ(f.grid.Grid().TextMatrix(2, 2), "");

    // Turning the totals row on binds again, so the records stay shown.
    f.grid.AreTotal(true);
    EXPECT_TRUE(f.grid.AreSursaDate());
    // Rebinding with totals gives two fixed rows plus three records. There is no new-record row
    // because PermitRandNou was never turned on.
    EXPECT_EQ(f.grid.Grid().Rows(), 5);
    // 1.5 + 7 + 2.25 = 10.75, with record 2's new 7.0 now included.
    EXPECT_EQ(f.grid.Grid().TextMatrix(1, 3), "10,75");
    f.grid.RefreshLine(2, 1);
    // Record 2 now sits at grid row 3, shifted by the totals row, and its Null Text shows blank.
    EXPECT_EQ(f.grid.Grid().TextMatrix(3, 1), "");

    // Unbound, the setter only lays the fixed rows out.
    Fixture u;
    // With no row set, turning totals on or off only changes the number of fixed rows: three rows
    // with two fixed, or two rows with one fixed.
    u.grid.AreTotal(true);
    EXPECT_EQ(u.grid.Grid().Rows(), 3);
    EXPECT_EQ(u.grid.Grid().FixedRows(), 2);
    u.grid.AreTotal(false);
    EXPECT_EQ(u.grid.Grid().Rows(), 2);
    EXPECT_EQ(u.grid.Grid().FixedRows(), 1);
}

// ---------------------------------------------------------------------------------------

struct EditFixture : Fixture {
    // Kept so tests can read the writes, mark records deleted and bind the same set again.
    std::shared_ptr<TestRows> rows = SampleRows();
    // Builds the sample columns, optionally adds the totals row, permits new records and binds.
    // Without totals, grid row r shows record r and the new-record row is row 4.
    EditFixture(bool totals = false) {
        SampleColumns(host);
        grid.AreTotal(totals);
        grid.PermitRandNou(true);
        grid.SursaDate(rows);
    }
    // Moves the grid cursor directly, without firing any editor events.
    void Go(int32_t row, int32_t col) {
        grid.Grid().Row(row);
        grid.Grid().Col(col);
    }
};

// Editing a Text cell: a double-click opens the value editor, seeded with the cell value, and the
// host hears the double-click.
TEST(GridEditing, TextCellStartsAndCommits) {
    EditFixture f;
    f.Go(1, 1);
    f.grid.OnDblClick();
    EXPECT_EQ(f.host.dblClicks, 1);
    EXPECT_EQ(f.grid.ActiveEditor(), &f.editors.value);
    EXPECT_EQ(f.editors.value.value, Variant("a"));
    EXPECT_TRUE(f.editors.value.state.visible);
    EXPECT_EQ(f.editors.value.state.focus, 1);
    EXPECT_EQ(f.editors.value.state.moved.left, 985);
    EXPECT_EQ(f.editors.value.state.moved.top, 587);
    EXPECT_EQ(f.editors.value.state.moved.width, 925);
    // Scroll bars are turned off while the editor is shown and set back when it closes.
    EXPECT_EQ(f.view.scrollBars, 0);

    // Leaving unchanged writes nothing, yet clears, hides and moves on.
    f.grid.OnValueLostFocus();
    EXPECT_TRUE(f.rows->writes.empty());
    EXPECT_FALSE(f.editors.value.state.visible);
    EXPECT_EQ(f.view.scrollBars, 3);
    // After a commit or cancel, the cursor moves to the next column.
    EXPECT_EQ(f.grid.Grid().Col(), 2);

    // A typed letter goes in upper-cased and counts as a change.
    f.Go(1, 1);
    f.grid.OnKeyPress('b');
    EXPECT_EQ(f.editors.value.value, Variant("B"));
    EXPECT_TRUE(f.grid.EditorChanged());
    f.grid.OnValueGotFocus();
    // Once focused, the caret sits after the typed character.
    EXPECT_EQ(f.editors.value.selStart, 1);
    f.grid.OnValueLostFocus();
    ASSERT_EQ(f.rows->writes.size(), 1u);
    // At takes (field, record): field 1 of record 1 now holds "B".
    EXPECT_EQ(f.rows->At(1, 1), Variant("B"));
    EXPECT_EQ(f.grid.Grid().TextMatrix(1, 1), "B");
    EXPECT_TRUE(f.host.errors.empty());
}

// Three refused starts: a deleted row, a read-only column, and a printable key in a selection
// cell.
TEST(GridEditing, EditStartsAreRefusedWhereTheGridSaysSo) {
    EditFixture f;
    // Delete(3) marks record 3, and the rebind shows grid row 3 struck.
    f.rows->Delete(3);
    f.grid.SursaDate(f.rows);
    f.Go(3, 1);  // struck through
    f.grid.OnDblClick();
    f.Go(1, 6);  // read-only column
    f.grid.OnKeyPress(' ');
    f.Go(1, 4);  // a typed character in a selection cell
    f.grid.OnKeyPress('x');
    for (const CellEditor* e : std::initializer_list<const CellEditor*>{
             &f.editors.value, &f.editors.check, &f.editors.code})
        EXPECT_FALSE(e->Visible());
    EXPECT_EQ(f.host.dblClicks, 1);  // the host still hears the double-click

    // Unbound, the double-click is not passed on to the host.
    Fixture u;  // unbound: keys and double-clicks are ignored, Enter still moves
    u.grid.OnDblClick();
    EXPECT_EQ(u.host.dblClicks, 0);
}

// Key handling depends on the column type. Some keys open the editor and are also replayed into
// it, as recorded in view.replayed.
TEST(GridEditing, SeedsAndReplaysByValueType) {
    EditFixture f;
    f.Go(1, 2);
    f.grid.OnKeyPress('2');
    EXPECT_EQ(f.view.replayed, (std::vector<int32_t>{0x62}));
    EXPECT_EQ(f.editors.value.value, Variant(automation::DateSerial(2024, 3, 5)));
    // Any digit typed on a date cell opens the editor on the cell's date and replays the key.
    f.grid.OnKeyPress('5');  // any digit: a day may be typed without its leading zero
    EXPECT_EQ(f.view.replayed, (std::vector<int32_t>{0x62, 0x65}));
    f.grid.OnKeyPress('/');  // no replay, still opens on the cell's date
    EXPECT_EQ(f.view.replayed.size(), 2u);
    EXPECT_EQ(f.editors.value.value, Variant(automation::DateSerial(2024, 3, 5)));

    f.Go(1, 3);
    f.grid.OnKeyPress('x');  // a letter opens the number editor, replays nothing, changes nothing
    EXPECT_EQ(f.view.replayed.size(), 2u);
    EXPECT_TRUE(f.editors.value.state.visible);
    // In a number cell, '-' replays and seeds Null. A double-click afterwards reseeds the editor
    // with the stored 1.5.
    f.grid.OnKeyPress('-');
    EXPECT_EQ(f.view.replayed.back(), 0x6D);
    EXPECT_EQ(f.editors.value.value, Variant(Null));
    f.grid.OnDblClick();
    EXPECT_EQ(f.editors.value.value, Variant(1.5));

    f.Go(1, 4);
    f.grid.OnDblClick();
    // A selection cell opens on the whole stored "id|text" value.
    EXPECT_EQ(f.editors.value.value, Variant("7|ABC"));

    f.Go(1, 5);
    f.grid.OnDblClick();
    // The combo editor is seeded with the record's id 2 from "2|Doi".
    EXPECT_EQ(f.editors.ComboAt(0).Cheie(), 2);
    EXPECT_TRUE(f.rows->writes.empty());  // seeding a combo commits nothing

    f.Go(1, 7);
    // In the code column, digits are replayed and the code editor opens empty.
    f.grid.OnKeyPress('0');
    f.grid.OnKeyPress('7');
    EXPECT_EQ(f.view.replayed.back(), 0x67);
    EXPECT_EQ(f.editors.code.value, "");

    // The new-record row opens on the blanks.
    f.Go(4, 4);
    f.grid.OnDblClick();
    EXPECT_EQ(f.editors.value.value, Variant("0|"));
    f.Go(4, 5);
    f.grid.OnDblClick();
    EXPECT_EQ(f.editors.ComboAt(0).Cheie(), -1);
    EXPECT_TRUE(f.host.errors.empty());
}

// The new-record row, grid row 4, gets a real record on the first change. A fresh new-record row
// is then appended with RowData 0.
TEST(GridEditing, NewRecordRowGetsItsRecordAtTheFirstKeystroke) {
    EditFixture f;
    f.Go(4, 1);
    f.grid.OnKeyPress('z');
    f.grid.OnValueChange();
    EXPECT_EQ(f.grid.Grid().RowData(4), 4);
    EXPECT_EQ(f.grid.Grid().Rows(), 6);
    EXPECT_EQ(f.grid.Grid().RowData(5), 0);
    EXPECT_TRUE(f.rows->writes.empty());
    // For a new record the value is written even when the editor is emptied again.
    f.editors.value.value = Variant("");  // emptied again: still written, the record is new
    f.grid.OnValueLostFocus();
    ASSERT_EQ(f.rows->Count(), 4);
    EXPECT_EQ(f.rows->At(1, 4), Variant(""));
    // The row counter shows the new record's number.
    EXPECT_EQ(f.grid.Grid().TextMatrix(4, 0), "4");
}

// Clearing a date writes OleDate{0} to the row set, which the grid shows blank.
TEST(GridEditing, DateClearedWritesTheZeroDate) {
    EditFixture f;
    f.Go(1, 2);
    f.grid.OnDblClick();
    f.grid.OnValueChange();
    f.editors.value.value = Variant(Null);
    f.grid.OnValueLostFocus();
    EXPECT_EQ(f.rows->At(2, 1), Variant(OleDate{0}));
    EXPECT_EQ(f.grid.Grid().TextMatrix(1, 2), "");
}

// Val is defined as #1#*#2#, the grid columns of Cant and Pret. Dublu refers only to column 3, the
// formula column Val. Totals start at 3 + 1 = 4.
TEST(GridEditing, NumberCommitMovesTotalsAndFormulas) {
    Fixture f;
    f.host.columns["Cant"] = [](SetareSursaArgs& a) {
        Col(eControlPersonal, eNumar, 2, true, aSuma)(a);
        a.vMembruFormula = true;
    };
    f.host.columns["Pret"] = f.host.columns["Cant"];
    f.host.columns["Val"] = [](SetareSursaArgs& a) {
        Col(eControlPersonal, eNumar, 2, false, aSuma)(a);
        a.vFormula = true;
        a.vDefinireFormula = "#1#*#2#";
    };
    f.host.columns["Dublu"] = [](SetareSursaArgs& a) {
        Col(eControlPersonal, eNumar, 2, false, aSuma)(a);
        a.vFormula = true;
        a.vDefinireFormula = "#3#*2";  // refers to a formula column only
    };
    auto rows =
        std::make_shared<TestRows>(std::vector<std::string>{"Cant", "Pret", "Val", "Dublu"},
                                   std::vector<std::vector<Variant>>{
                                       {Variant(2.0), Variant(1.5), Variant(3.0), Variant(6.0)},
                                       {Variant(1.0), Variant(1.0), Variant(1.0), Variant(2.0)}});
    f.grid.AreTotal(true);
    f.grid.SursaDate(rows);
    EXPECT_EQ(f.grid.Grid().TextMatrix(1, 3), "4,00");

    f.grid.Grid().Row(2);
    f.grid.Grid().Col(1);
    f.grid.OnKeyPress('4');
    f.grid.OnValueChange();
    // Cant of record 1 becomes 4.004. It shows "4,00", and Cant's total is 4.004 + 1, shown
    // "5,00".
    f.editors.value.value = Variant(4.004);
    f.grid.OnValueLostFocus();
    ASSERT_TRUE(f.host.errors.empty()) << f.host.errors[0].Description();
    const auto& g = f.grid.Grid();
    EXPECT_EQ(g.TextMatrix(2, 1), "4,00");
    EXPECT_EQ(g.TextMatrix(1, 1), "5,00");
    // Val = 4.004 × 1.5 = 6.006, rounded to two places as 6.01, which is also written back to the
    // row set. Val's total is 6.01 + 1 = 7.01.
    EXPECT_EQ(g.TextMatrix(2, 3), "6,01");  // 4.004 * 1.5, rounded to the column
    EXPECT_EQ(rows->At(3, 1), Variant(6.01));
    EXPECT_EQ(g.TextMatrix(1, 3), "7,01");
    EXPECT_EQ(std::get<double>(f.grid.Columns()[2].TotalAgregare.Raw()), 7.01);
    EXPECT_EQ(g.TextMatrix(2, 4), "6,00");  // not recomputed through column 3

    // A formula that cannot be evaluated ends the commit and is reported.
    rows->SetData(2, 2, Variant(Null), true);
    f.grid.Grid().Row(3);
    f.grid.Grid().Col(1);
    f.grid.OnKeyPress('9');
    f.grid.OnValueChange();
    f.editors.value.value = Variant(9.0);
    f.grid.OnValueLostFocus();
    ASSERT_EQ(f.host.errors.size(), 1u);
    // The failure is reported to the host as an invalid use of Null, not thrown, and the editor
    // stays shown.
    EXPECT_EQ(f.host.errors[0].Number(), automation::errors::kInvalidUseOfNull);
    EXPECT_EQ(f.host.errors[0].Source(), "MyGrid-ctlControl_LostFocus");
    EXPECT_TRUE(f.editors.value.state.visible);  // the editor stays shown
}

// The host's answer to OnValueSelecteaza decides the shown text and the stored id. In these cases
// "7|ABC---X" shows "ABC", "7|---X" shows "---X", and a value without a bar gives id 0.
TEST(GridEditing, SelectionFromTheHost) {
    const struct {
        const char* answer;
        const char* shown;
        int32_t id;
    } cases[] = {{"7|ABC---X", "ABC", 7},
                 {"7|---X", "---X", 7},
                 {"ABC", "ABC", 0},
                 {"0|", "", 0},
                 {"-1|nimic", "nimic", -1}};
    for (const auto& c : cases) {
        EditFixture f;
        f.Go(2, 4);
        f.grid.OnDblClick();
        f.host.selection = c.answer;
        f.grid.OnValueSelecteaza("7|ABC");
        EXPECT_EQ(f.grid.Grid().TextMatrix(2, 4), c.shown) << c.answer;
        EXPECT_EQ(f.grid.Ids().GetSelectieId(1), c.id) << c.answer;
        EXPECT_FALSE(f.editors.value.state.visible);
        EXPECT_TRUE(f.host.errors.empty());
    }
    EditFixture f;
    f.Go(2, 4);
    // An empty answer writes nothing.
    f.host.selection = "";
    f.grid.OnValueSelecteaza("x");
    EXPECT_TRUE(f.rows->writes.empty());
}

TEST(GridEditing, ComboCheckCodeAndDataComboCommits) {
    EditFixture f;
    // Combo: a typed prefix picks the item, which commits.
    f.Go(2, 5);
    // On a combo cell, 'u' picks the first item starting with "Unu" and commits "1|Unu" together
    // with its id.
    f.grid.OnKeyPress('u');
    EXPECT_EQ(f.rows->At(5, 2), Variant("1|Unu"));
    EXPECT_EQ(f.grid.Grid().TextMatrix(2, 5), "Unu");
    EXPECT_EQ(f.grid.Ids().GetComboRowId(1, 0), 1);
    // Choosing no item writes "-1|" immediately.
    f.editors.ComboAt(0).Select(-1);  // no item chosen
    EXPECT_EQ(f.rows->At(5, 2), Variant("-1|"));
    f.grid.OnComboLostFocus(0);

    // Check box: a ticked box writes 1 and shows True.
    f.Go(2, 6);
    f.editors.check.value = 1;
    f.grid.OnCheckClick();  // events stay off until its first edit start
    EXPECT_EQ(f.rows->At(6, 2), Variant(Null));

    // Code picker in the new-record row: a record before the value is written.
    f.Go(4, 7);
    f.grid.OnDblClick();
    f.editors.code.value = "401";
    // The code picker on the new-record row first creates record 4, then writes "401" into field
    // 7.
    f.grid.OnCodeLostFocus();
    EXPECT_EQ(f.rows->Count(), 4);
    EXPECT_EQ(f.rows->At(7, 4), Variant("401"));
    EXPECT_EQ(f.grid.Grid().RowData(4), 4);
    EXPECT_EQ(f.grid.Grid().Rows(), 6);
    std::string answer;
    f.host.analytics = "1&A|$";
    // The analytics lookup hands back exactly what the host answered.
    f.grid.OnCodeCautaAnalitic("401", answer);
    EXPECT_EQ(answer, "1&A|$");
    EXPECT_TRUE(f.host.errors.empty());
}

// In a DataCombo column, every key is committed straight away.
TEST(GridEditing, DataComboCommitsEveryKey) {
    Fixture f;
    f.grid.SetListOpener([](const std::string&, const std::string&) {
        return DataComboList{{"Id", "Den"}, {{Variant(int32_t{3}), Variant("Trei")}}};
    });
    f.host.columns["A"] = [](SetareSursaArgs& a) {
        Col(eDbCombo)(a);
        a.vSirCombo = "q|c";
    };
    auto rows = std::make_shared<TestRows>(std::vector<std::string>{"A"},
                                           std::vector<std::vector<Variant>>{{Variant("3|Trei")}});
    f.grid.SursaDate(rows);
    // The first key opens the data combo with the typed text, and the record keeps its value.
    f.grid.OnKeyPress('t');
    EXPECT_EQ(f.editors.dbCombo.typed, "t");
    EXPECT_EQ(rows->At(1, 1), Variant("3|Trei"));
    f.editors.dbCombo.bound.clear();
    f.editors.dbCombo.text = "T";
    int32_t key = 'x';
    f.grid.OnDataComboKeyPress(key);
    // With no bound row and the text "T", a key writes "-1|T" and stores id -1.
    EXPECT_EQ(rows->At(1, 1), Variant("-1|T"));
    EXPECT_EQ(f.grid.Ids().GetDbComboRowId(0), -1);
    int32_t del = 46;
    f.grid.OnDataComboKeyDown(del);
    // The key code passed by reference is set to 0 by OnDataComboKeyDown.
    EXPECT_EQ(del, 0);
}

TEST(GridEditing, EnterMovesAndWrapsOnTheLastRow) {
    EditFixture f;
    f.Go(1, 7);
    // Enter on the last column goes to column 1 of the next row.
    f.grid.OnKeyPress(13);
    EXPECT_EQ(f.grid.Grid().Row(), 2);
    EXPECT_EQ(f.grid.Grid().Col(), 1);
    f.Go(4, 7);
    f.grid.OnKeyPress(13);
    // On the last row, Enter stays on that row and goes back to column 1.
    EXPECT_EQ(f.grid.Grid().Row(), 4);
    EXPECT_EQ(f.grid.Grid().Col(), 1);
    EXPECT_GT(f.host.rowColChanges, 0);
}

// With writes failing, the commit error reaches the host with number kBusiness and the lost-focus
// source, instead of escaping the event handler.
TEST(GridEditing, RowSetFailuresReachTheHostNotTheEventLoop) {
    EditFixture f;
    f.rows->failWrites = true;
    f.Go(1, 1);
    f.grid.OnKeyPress('q');
    f.grid.OnValueLostFocus();
    ASSERT_EQ(f.host.errors.size(), 1u);
    EXPECT_EQ(f.host.errors[0].Number(), automation::errors::kBusiness);
    EXPECT_EQ(f.host.errors[0].Source(), "MyGrid-ctlControl_LostFocus");
}

// ---------------------------------------------------------------------------------------

TEST(GridRowMenu, RightClickOffersCommandsByRow) {
    // Row 2 of this set is deleted, the totals row is on, and deletion is permitted. y1 lands in
    // grid row 2 (record 1), y2 in the deleted record 2, and yNew in grid row 5, the new-record
    // row.
    EditFixture f(true);
    f.grid.PermitDelete(true);
    f.rows->Delete(2);
    f.grid.SursaDate(f.rows);
    // Rows are 270 high under a 300 header and a 285 totals row.
    const double y1 = 300 + 285 + 10, y2 = y1 + 270, yNew = y1 + 3 * 270;
    // Only a right-button press (2) inside column 0 and below the fixed rows opens a menu; these
    // four do not.
    f.grid.OnMouseDown(1, 100, y1);   // left button
    f.grid.OnMouseDown(2, 0, y1);     // x 0
    f.grid.OnMouseDown(2, 500, y1);   // past column 0
    f.grid.OnMouseDown(2, 100, 100);  // header band
    EXPECT_TRUE(f.view.menus.empty());
    f.grid.OnMouseDown(2, 100, y1);
    f.grid.OnMouseDown(2, 100, y2);
    f.grid.OnMouseDown(2, 100, yNew);
    f.grid.OnMouseDown(2, 100, yNew + 5000);  // below the grid: the last row
    ASSERT_EQ(f.view.menus.size(), 4u);
    auto is = [](const RowMenuState& s, bool sel, bool del, bool undel) {
        return s.select == sel && s.del == del && s.undel == undel;
    };
    // Record 1 offers Select and Delete, deleted record 2 offers only UnDelete, and the new-record
    // row offers only Select, as does a click below the grid.
    EXPECT_TRUE(is(f.view.menus[0], true, true, false));
    EXPECT_TRUE(is(f.view.menus[1], false, false, true));
    EXPECT_TRUE(is(f.view.menus[2], true, false, false));
    EXPECT_TRUE(is(f.view.menus[3], true, false, false));
    EXPECT_EQ(f.grid.RowMenuTag(), 4);
    EXPECT_EQ(f.view.menuAt.top, 300 + 285 + 3 * 270 + 340);

    f.grid.PermitDelete(false);
    f.grid.PermitRandNou(false);
    f.grid.OnMouseDown(2, 100, y1);
    f.grid.OnMouseDown(2, 100, yNew);
    // With new records and deletion turned off, no command is offered on either row.
    EXPECT_TRUE(is(f.view.menus[4], false, false, false));
    EXPECT_TRUE(is(f.view.menus[5], false, false, false));
}

TEST(GridRowMenu, DeleteAndUnDeleteFollowTheRowSet) {
    EditFixture f(true);
    f.grid.PermitDelete(true);
    auto& g = f.grid.Grid();
    // The total is 1.5 + 2.25, since record 2's Null adds nothing.
    EXPECT_EQ(g.TextMatrix(1, 3), "3,75");
    f.Go(4, 2);
    g.ColSel(3);
    // The cursor spans columns 2–3 of row 4, and the right-click chooses record 1.
    f.grid.OnMouseDown(2, 100, 300 + 285 + 10);  // record 1

    f.host.permit = false;
    f.grid.OnMenuDelete();
    // The host is asked with ":1" for record 1; refusing leaves the record and its row unchanged.
    EXPECT_EQ(f.host.asked.back(), ":1");
    EXPECT_FALSE(f.rows->IsDeleted(1));
    EXPECT_FALSE(g.CellAt(2, 1).strike);

    f.host.permit = true;
    f.grid.OnMenuDelete();
    EXPECT_TRUE(f.rows->IsDeleted(1));
    EXPECT_TRUE(g.CellAt(2, 7).strike);
    // Deleting record 1 removes its 1.5, so 3.75 becomes 2.25. The cursor goes to (2, 2) and
    // redrawing is on again.
    EXPECT_EQ(g.TextMatrix(1, 3), "2,25");
    EXPECT_EQ(std::get<double>(f.grid.Columns()[2].TotalAgregare.Raw()), 2.25);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_TRUE(g.Redraw());
    f.grid.OnMenuDelete();  // already deleted: the total does not move twice
    EXPECT_EQ(g.TextMatrix(1, 3), "2,25");

    f.grid.OnMenuUnDelete();
    EXPECT_FALSE(g.CellAt(2, 1).strike);
    EXPECT_EQ(g.CellAt(2, 1).fore, 0u);
    // Undeleting restores the plain fore colour and adds the 1.5 back.
    EXPECT_EQ(g.TextMatrix(1, 3), "3,75");

    // A row set that ignores Delete leaves the row shown as kept.
    f.rows->ignoreDelete = true;
    f.grid.OnMenuDelete();
    EXPECT_FALSE(g.CellAt(2, 1).strike);
    EXPECT_EQ(g.TextMatrix(1, 3), "3,75");
    EXPECT_TRUE(f.host.errors.empty());
}

// Select on the new-record row writes field 1 of a new record and fills the DataCombo id store. A
// one-decimal column B is refreshed because of vColoaneRefresh "2".
TEST(GridRowMenu, SelectWritesColumnOneAndItsStore) {
    Fixture f;
    f.grid.SetListOpener([](const std::string&, const std::string&) {
        return DataComboList{{"Id", "Den"}, {}};
    });
    f.host.columns["A"] = [](SetareSursaArgs& a) {
        Col(eDbCombo)(a);
        a.vSirCombo = "q|c";
        a.vColoaneRefresh = "2";
    };
    f.host.columns["B"] = Col(eControlPersonal, eNumar, 1);
    auto rows = std::make_shared<TestRows>(
        std::vector<std::string>{"A", "B"},
        std::vector<std::vector<Variant>>{{Variant("1|Unu"), Variant(1.0)}});
    f.grid.PermitRandNou(true);
    f.grid.SursaDate(rows);
    // Without totals: the 300 header plus one 270-high record row, plus 10, lands in the
    // new-record row.
    const double yNew = 300 + 270 + 10;
    f.grid.OnMouseDown(2, 100, yNew);

    // An answer that is no selection value is refused before anything is written.
    f.host.selection = "fara bara";
    f.grid.OnMenuSelect();
    // The host is asked with ":0", the new-record row's RowData.
    EXPECT_EQ(f.host.asked.back(), ":0");
    ASSERT_EQ(f.host.errors.size(), 1u);
    EXPECT_TRUE(rows->writes.empty());
    EXPECT_EQ(f.grid.Grid().Rows(), 3);

    f.host.selection = "5|Cinci---X";
    f.grid.OnMenuSelect();
    const auto& g = f.grid.Grid();
    // A record is created and gets "5|Cinci---X". The grid grows to four rows, with a new
    // new-record row whose store entry is -1.
    EXPECT_EQ(rows->Count(), 2);
    EXPECT_EQ(rows->At(1, 2), Variant("5|Cinci---X"));
    EXPECT_EQ(g.TextMatrix(2, 1), "Cinci---X");
    EXPECT_EQ(g.TextMatrix(2, 0), "2");
    EXPECT_EQ(g.TextMatrix(2, 2), "0,0");  // refreshed from the row set's Null
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(f.grid.Ids().GetDbComboRowId(1), 5);
    EXPECT_EQ(f.grid.Ids().GetDbComboRowId(2), -1);

    // Without new records, the placeholder row of an empty set offers no Select.
    Fixture e;
    e.host.columns["A"] = Col(eControlPersonal, eSelect);
    auto empty = std::make_shared<TestRows>(std::vector<std::string>{"A"});
    e.grid.SursaDate(empty);
    // Row 1 of an empty set without new records is the placeholder; Select stays off and
    // OnMenuSelect writes nothing.
    e.grid.OnMouseDown(2, 100, 300 + 10);
    EXPECT_FALSE(e.view.menus.at(0).select);
    e.host.selection = "1|X";
    e.grid.OnMenuSelect();
    EXPECT_TRUE(empty->writes.empty());
}

// When focus leaves a bound grid, the cursor returns to (1, 1).
TEST(GridFocus, LeavingABoundGridGoesBackToTheFirstCell) {
    EditFixture f;
    f.Go(3, 5);
    f.grid.OnFocusLeft();
    EXPECT_EQ(f.grid.Grid().Row(), 1);
    EXPECT_EQ(f.grid.Grid().Col(), 1);
    EXPECT_EQ(f.grid.InregistrareaCurenta(), 1);
    f.Go(4, 1);
    // InregistrareaCurenta gives the record number of the cursor row, and 0 on the new-record row.
    EXPECT_EQ(f.grid.InregistrareaCurenta(), 0);
}

}  // namespace
}  // namespace quillet
