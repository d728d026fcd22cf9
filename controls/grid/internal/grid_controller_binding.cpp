// The binding (SursaDate: columns from the front end's SetareSursa answers, cells, id
// stores, totals, colours), RefreshLine and the new-record row.
#include <algorithm>
#include <charconv>
#include <string_view>

#include "controls/grid/internal/grid_controller.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"

namespace quillet {

using automation::AutomationError;
using automation::OleDate;
using automation::RaiseError;
using automation::Variant;
namespace err = automation::errors;

namespace {

// Heights in twips of the header row and of the totals row.
constexpr int32_t kHeaderHeight = 300;
constexpr int32_t kTotalsHeight = 285;

// The source a failure carries: its own, or the grid member that met it.
AutomationError WithSource(const AutomationError& e, const std::string& source) {
    // The number and description are kept; the source is always replaced by the one given.
    return AutomationError(e.Number(), e.Description(), source);
}

}  // namespace

void GridController::SursaDate(std::shared_ptr<lintemor::ModelLinii> source) {
    // The cursor stays busy for the whole call; the destructor resets it whether Bind succeeds or
    // throws.
    struct Busy {
        GridView* view;
        explicit Busy(GridView* v) : view(v) { view->BusyCursor(true); }
        ~Busy() { view->BusyCursor(false); }
    } busy(view_);
    // The previous row set is released here, before Bind; a failed binding still holds the new row
    // set, with isBound_ false.
    bound_ = std::move(source);
    try {
        Bind();
        grid_.Redraw(true);
        // isBound_ becomes true only after Bind and the redraw both succeed.
        isBound_ = true;
    } catch (const AutomationError& e) {
        isBound_ = false;
        grid_.Redraw(true);  // show what was built rather than a frozen grid
        // An error from an inner step, e.g. one carrying "MyGrid-LoadCombo", leaves with
        // "MyGrid-SursaDate" as its source.
        throw WithSource(e, "MyGrid-SursaDate");
    } catch (const std::exception& e) {
        isBound_ = false;
        grid_.Redraw(true);
        throw AutomationError(err::kBusiness, e.what(), "MyGrid-SursaDate");
    }
}

void GridController::ResetCombo() {
    try {
        // comboCount_ is one more than the instance the next combo column gets, so 1 hands
        // instance 0 to the first; instances are unloaded from the highest down, and instance 0 is
        // kept and only cleared.
        comboCount_ = 1;
        while (editors_.ComboInstances() > 1) editors_.UnloadCombo(editors_.ComboInstances() - 1);
        editors_.Combo(0).Clear();
    } catch (const AutomationError& e) {
        throw WithSource(e, "MyGrid-ResetCombo");
    }
}

void GridController::ResetDbCombo() {
    try {
        // With no list held, the next OpenDataComboList opens one afresh.
        dbList_.reset();
        editors_.DataCombo().Text("");
    } catch (const AutomationError& e) {
        throw WithSource(e, "MyGrid-ResetDBCombo");
    }
}

void GridController::CloseEditors() {
    // The edit state is cleared first; Closing then sets closingEditors_ for the rest of the call,
    // so Guard skips the handlers that hiding triggers, and its destructor clears the flag even
    // when an editor throws.
    activeEditor_ = nullptr;
    editorChanged_ = false;
    replayKeys_.clear();
    struct Closing {
        bool& flag;
        explicit Closing(bool& f) : flag(f) { flag = true; }
        ~Closing() { flag = false; }
    } closing(closingEditors_);
    bool closed = false;
    const auto close = [&closed](CellEditor& editor) {
        // Only visible editors are emptied and hidden; closed records whether any was.
        if (!editor.Visible()) return;
        EmptyEditor(editor);
        editor.Visible(false);
        closed = true;
    };
    close(editors_.Value());
    for (int32_t i = 0; i < editors_.ComboInstances(); ++i) close(editors_.Combo(i));
    close(editors_.Check());
    close(editors_.Code());
    close(editors_.DataCombo());
    if (closed) ShowScrollBars();  // the edit start hid them
}

void GridController::Bind() {
    // Start afresh: no editor of the rows bound before, columns, combo instances, all
    // three id stores.
    CloseEditors();
    columns_.clear();
    ids_.Clear();
    ResetCombo();
    ResetDbCombo();

    // Raises error 91 when the bound row set is null, e.g. after SursaDate(nullptr).
    lintemor::ModelLinii& s = Source();
    // Drawing stays off while the grid is rebuilt; SursaDate turns it back on, also after a
    // failure.
    grid_.Redraw(false);
    const int32_t n = s.GetFieldCount();
    if (n < 0) RaiseError(err::kSubscriptOutOfRange);
    // One column per field plus column 0, which holds the record numbers.
    grid_.Cols(n + 1);
    const int32_t c = s.GetRecordCount();
    const int32_t fixed = areTotal_ ? 2 : 1;
    // With totals, 5 records and new rows permitted: fixed 2, rows 2 + 5 + 1 = 8, dataRows 6. An
    // empty (or negative) count gives one empty data row whether or not new rows are permitted.
    const int32_t rows = c < 1 ? fixed + 1 : fixed + c + (permitRandNou_ ? 1 : 0);
    grid_.Rows(rows);
    grid_.FixedRows(fixed);
    const int32_t dataRows = rows - fixed;
    // Data cells are written afresh column by column below; only the fixed rows' texts
    // are cleared here, and the formats all at once.
    grid_.ClearRows(0, fixed - 1);
    grid_.ClearFormats();

    grid_.ColWidth(0, kNumberColWidth);
    grid_.TextMatrix(0, 0, "Nr.");
    grid_.RowHeight(0, kHeaderHeight);
    if (areTotal_) grid_.RowHeight(1, kTotalsHeight);

    // Row indices given to the writer count from its first row, the first data row; data rows are
    // numbered 1, 2, …, while the new-record row and the lone row of an empty set stay blank. 16
    // chars hold any int32_t.
    const FlexGridModel::ColumnWriter numbers = grid_.WriteColumn(0, fixed, rows - 1);
    for (int32_t r = fixed; r < rows; ++r) {
        const bool newRow = c == 0 || (r == rows - 1 && permitRandNou_);
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, r - fixed + 1).ptr;
        numbers.Text(r - fixed,
                     newRow ? std::string_view() : std::string_view(digits, end - digits));
    }

    // Deleted records are read once; totals leave them out, so that Delete and UnDelete
    // keep the totals row the sum over the rows that are not deleted.
    std::vector<char> deleted(static_cast<size_t>(dataRows), 0);
    for (int32_t k = 1; k <= std::min(c, dataRows); ++k)
        deleted[static_cast<size_t>(k - 1)] = s.IsDeleted(k);

    columns_.resize(static_cast<size_t>(n));
    // args is declared once outside the loop and only vNumeColoana is set before each call, so any
    // answer the host does not set carries over from the previous column.
    SetareSursaArgs args;
    for (int32_t f = 1; f <= n; ++f) {
        args.vNumeColoana = s.GetFieldName(f);
        host_.SetareSursa(args);
        ColumnDef& d = columns_[static_cast<size_t>(f - 1)];
        d.NumeColoana = args.vNumeColoana;
        d.TipControl = args.vTipControl;
        d.ControlPersonalTip = args.vControlPersonalTip;
        d.NrZecimale = args.vNrZecimale;
        d.PermitSelectManual = args.vPermitSelectManual;
        d.Aliniere = args.vAliniere;
        d.EnableEdit = args.vEnableEdit;
        d.Latime = args.vLatime;
        d.MembruFormula = args.vMembruFormula;
        d.Formula = args.vFormula;
        d.DefinireFormula = args.vDefinireFormula;
        // Without a totals row no column aggregates, so FillColumn never sums.
        d.Agregare = areTotal_ ? args.vAgregare : aNimic;
        d.TotalAgregare = Variant(0.0);
        d.SirCombo = args.vSirCombo;
        d.ComboIndex = 0;
        d.ColoaneRefresh = args.vColoaneRefresh;

        if (d.TipControl == eComboBx) {
            // The instance index comboCount_ - 1 is this column's, taken before LoadCombo advances
            // comboCount_.
            ids_.ResizeComboIds(dataRows - 1, comboCount_ - 1);
            LoadCombo(f, args.vSirCombo);
        } else if (d.TipControl == eControlPersonal && d.ControlPersonalTip == eSelect) {
            ids_.ResizeSelectieIds(dataRows);
        } else if (d.TipControl == eDbCombo) {
            ids_.ResizeDbComboIds(dataRows);
            ids_.SetDbComboRowId(0, -1);
            // The list is opened by the first DbCombo column only; later ones reuse dbList_.
            OpenDataComboList(args.vSirCombo);
        }
        grid_.TextMatrix(0, f, d.NumeColoana);
        grid_.ColWidth(f, d.Latime);
        if (areTotal_)
            grid_.TextMatrix(1, f,
                             d.Agregare == aNimic ? "----" : locale_.FormatNumber(0, d.NrZecimale));
        // An alignment other than these three leaves the column's alignment as it is.
        switch (d.Aliniere) {
            case eLeft:
                grid_.ColAlignment(f, FlexGridModel::kAlignLeft);
                break;
            case eRight:
                grid_.ColAlignment(f, FlexGridModel::kAlignRight);
                break;
            case eCenter:
                grid_.ColAlignment(f, FlexGridModel::kAlignCenter);
                break;
        }
        // The column is filled after its ColumnDef is complete, since FillColumn reads its format,
        // decimals and aggregate from it.
        FillColumn(f, dataRows, deleted);
    }

    for (int32_t r = fixed; r < rows; ++r) {
        const bool newRow = c == 0 || (r == rows - 1 && permitRandNou_);
        // Each data row holds its record number and the new-record row 0; InregistrareaCurenta
        // reads this value for the current row.
        grid_.RowData(r, newRow ? 0 : r - fixed + 1);
    }
    if (n > 0) {
        // Starting from the second data row, every other data row gets the alternate colour, the
        // same parity ShowAppendedRow applies to an appended row.
        grid_.SetBackColorEveryOtherRow(fixed + 1, rows - 1, 1, n, kAlternateBack);
        for (int32_t f = 1; f <= n; ++f)
            if (!columns_[static_cast<size_t>(f - 1)].EnableEdit || (c == 0 && !permitRandNou_))
                grid_.SetBackColor(fixed, f, rows - 1, f, FlexGridModel::kButtonFace);
        for (int32_t k = 1; k <= dataRows; ++k)
            if (deleted[static_cast<size_t>(k - 1)]) {
                // A deleted record's data cells are struck through and red; the number column is
                // left as it is.
                grid_.SetStrikeThrough(fixed + k - 1, 1, fixed + k - 1, n, true);
                grid_.SetForeColor(fixed + k - 1, 1, fixed + k - 1, n, kRed);
            }
    }
    for (int32_t col = 0; col <= n; ++col)
        grid_.SetCellAlignment(0, col, FlexGridModel::kAlignCenter);
    if (areTotal_)
        for (int32_t col = 1; col <= n; ++col)
            grid_.SetCellAlignment(1, col, FlexGridModel::kAlignCenter);
    grid_.RowHeights(fixed, rows - 1, kRowHeight);
    if (rows > fixed) grid_.Row(fixed);
    if (n + 1 > 1) grid_.Col(1);
}

// dataRows is counted from the current fixed rows, so Bind must set FixedRows before calling this.
void GridController::FillColumn(int32_t field, int32_t dataRows, const std::vector<char>& deleted) {
    lintemor::ModelLinii& s = Source();
    ColumnDef& d = columns_[static_cast<size_t>(field - 1)];
    const int32_t fixed = grid_.FixedRows();
    const FlexGridModel::ColumnWriter out = grid_.WriteColumn(field, fixed, fixed + dataRows - 1);
    // The column's format is settled once; each format reads its records in a loop of its
    // own, with the fast paths of the common value types (the cells' rules are those of
    // ShowCell, which writes one cell).
    const auto each = [&](auto&& show) {
        // Record numbers are 1-based and the writer's indices 0-based, so record k goes to index k
        // - 1.
        for (int32_t k = 1; k <= dataRows; ++k) show(k - 1, s.GetData(field, k));
    };
    // Only number columns of the personal kind with a sum aggregate are summed.
    const bool sum =
        d.TipControl == eControlPersonal && d.ControlPersonalTip == eNumar && d.Agregare == aSuma;
    double total = 0;
    switch (CellTexts::FormatFor(d, CellRule::Binding)) {
        // Bind clears only the fixed rows, so a column shown without format must still write its
        // data cells empty.
        case CellFormat::None:  // the data cells were not cleared: shown empty
        case CellFormat::Empty:
            each([&](int32_t i, const Variant&) { out.Text(i, {}); });
            break;
        case CellFormat::Plain:
            // A text value without a copy of its own.
            each([&](int32_t i, const Variant& v) {
                if (v.IsString())
                    out.Text(i, std::get<std::string>(v.Raw()));
                else
                    out.Text(i, CellTexts::Plain(v));
            });
            break;
        case CellFormat::Date:
            // Dates and numbers are checked now and written when first shown.
            each([&](int32_t i, const Variant& v) {
                if (v.Type() == automation::VarType::Date) {
                    const double day = std::get<OleDate>(v.Raw()).value;
                    // A date of day 0 is shown empty; any other is stored as its day number.
                    if (day == 0)
                        out.Text(i, {});
                    else
                        out.Date(i, day);
                } else {
                    out.Text(i, texts_.Date(v));
                }
            });
            break;
        case CellFormat::Number: {
            const int decimals = d.NrZecimale;
            each([&](int32_t i, const Variant& v) {
                // An empty string shows an empty cell and adds nothing to the total; Null counts
                // as 0, a Double is used directly, anything else goes through the locale's
                // ToNumber.
                if (v.IsString() && std::get<std::string>(v.Raw()).empty()) {
                    out.Text(i, {});
                    return;
                }
                const double x = v.Type() == automation::VarType::Double
                                     ? std::get<double>(v.Raw())
                                     : (v.IsNull() ? 0 : locale_.ToNumber(v));
                out.Number(i, x, decimals);
                if (sum && !deleted[static_cast<size_t>(i)])
                    total += GridLocale::Round(x, decimals);
            });
            break;
        }
        case CellFormat::Selection:
            each([&](int32_t i, const Variant& v) {
                if (v.IsNull()) {
                    out.Text(i, {});
                    return;
                }
                int32_t id = 0;
                if (v.IsString()) {
                    out.Text(i, CellTexts::SelectionText(std::get<std::string>(v.Raw()), id));
                } else {
                    const std::string text = v.ToString();
                    out.Text(i, CellTexts::SelectionText(text, id));
                }
                // The identifier SelectionText extracted is stored under the 0-based data row i.
                StoreId(d, i, id);
            });
            break;
        case CellFormat::CheckText:
        case CellFormat::CheckBoolean:
            each([&](int32_t i, const Variant& v) {
                using namespace std::string_view_literals;
                if (v.Type() == automation::VarType::Boolean)
                    out.Text(i, std::get<bool>(v.Raw()) ? "True"sv : "False"sv);
                else
                    out.Text(i, CellTexts::Check(v, false));
            });
            break;
    }
    if (sum) {
        // Each value was rounded to the column's decimals before it was added, so one
        // formatting of the sum equals adding the rows into the totals cell one by one.
        grid_.TextMatrix(1, field, locale_.FormatNumber(total, d.NrZecimale));
        // The stored total is read back from the text just written, so it equals the number the
        // totals cell shows rather than the unformatted sum.
        d.TotalAgregare = Variant(locale_.ReadNumber(grid_.TextMatrix(1, field)));
    }
}

void GridController::LoadCombo(int32_t field, const std::string& sirCombo) {
    try {
        // Instance 0 survives ResetCombo, so the first combo column uses it as is and each later
        // one loads a new instance.
        if (comboCount_ > 1) editors_.LoadCombo(comboCount_ - 1);
        columns_[static_cast<size_t>(field - 1)].ComboIndex = static_cast<int16_t>(comboCount_ - 1);
        ComboCellEditor& combo = editors_.Combo(comboCount_ - 1);
        const auto pieces = automation::Split(sirCombo, "|");
        // The last piece of the split is always skipped, so a list ends with "|": "1&Da|2&Nu|"
        // gives the items Da with data 1 and Nu with data 2. Parts after a second "&" are ignored.
        for (size_t i = 0; i + 1 < pieces.size(); ++i) {
            const auto parts = automation::Split(pieces[i], "&");
            if (parts.size() < 2)
                RaiseError(err::kSubscriptOutOfRange,
                           "The combo list item \"" + pieces[i] + "\" has no \"&\"");
            combo.AddItem(parts[1], Variant(parts[0]).ToLong());
        }
        // The count advances only after the list loaded without error.
        ++comboCount_;
    } catch (const AutomationError& e) {
        throw WithSource(e, "MyGrid-LoadCombo");
    }
}

void GridController::OpenDataComboList(const std::string& sirCombo) {
    // The text before the first "|" is the query, and the text from there to the next "|" (or the
    // end) is the connection: "Q|C" gives "Q" and "C". The "|" check runs even when a list is
    // already held.
    const auto bar = sirCombo.find('|');
    if (bar == std::string::npos)
        RaiseError(err::kSubscriptOutOfRange,
                   "The DataCombo source \"" + sirCombo + "\" has no \"|\"");
    if (!dbList_) {
        const auto end = sirCombo.find('|', bar + 1);
        auto list = std::make_shared<DataComboList>(
            listOpener_(sirCombo.substr(0, bar),
                        sirCombo.substr(bar + 1, end == std::string::npos ? std::string::npos
                                                                          : end - bar - 1)));
        if (list->fields.size() < 2)
            RaiseError(err::kSubscriptOutOfRange, "The DataCombo list has fewer than two fields");
        // The list is kept only after it passed the field check, so a refused list is not reused.
        dbList_ = std::move(list);
    }
    // Each DbCombo column points the single DataCombo editor at the shared list.
    editors_.DataCombo().RowSource(dbList_);
}

void GridController::RefreshLine(int32_t vLinie, int32_t vColoana) {
    // The row set takes field then record; vLinie is the 1-based record, shown one row lower when
    // a totals row is present, e.g. record 1 on grid row 2.
    const Variant v = Source().GetData(vColoana, vLinie);
    ShowCell(vLinie + (areTotal_ ? 1 : 0), vColoana, v, CellRule::Binding);
}

void GridController::AppendNewRow() {
    // The new row is the last, at index Rows() before growing; RowData 0 marks it as not yet a
    // record, and dataRows counts it.
    const int32_t row = grid_.Rows();
    grid_.Rows(row + 1);
    grid_.RowHeight(row, kRowHeight);
    grid_.RowData(row, 0);
    const int32_t dataRows = grid_.Rows() - grid_.FixedRows();
    for (int32_t col = 1; col < grid_.Cols(); ++col) {
        const ColumnDef& d = ColumnAt(col);
        switch (d.TipControl) {
            case eControlPersonal:
                switch (d.ControlPersonalTip) {
                    case eText:
                    case eData:
                        grid_.TextMatrix(row, col, "");
                        break;
                    case eSelect:
                        ids_.ResizeSelectieIds(dataRows);
                        grid_.TextMatrix(row, col, "");
                        break;
                    case eNumar:
                        grid_.TextMatrix(row, col, locale_.FormatNumber(0, d.NrZecimale));
                        break;
                    default:
                        break;
                }
                break;
            case eCont:
                grid_.TextMatrix(row, col, "");
                break;
            case eCheckBx:
                grid_.TextMatrix(row, col, "False");
                break;
            case eComboBx:
                // Combo and DbCombo columns only grow their id stores; their cell text is not
                // written here.
                ids_.AddComboIdRow(dataRows, comboCount_ - 1);
                break;
            case eDbCombo:
                ids_.AddDbComboIdRow(dataRows);
                break;
            default:
                break;
        }
    }
    ShowAppendedRow(row);
}

void GridController::ShowAppendedRow(int32_t row) {
    const int32_t cols = grid_.Cols();
    // With fewer than two columns there are no data columns to colour.
    if (cols < 2) return;
    // Formats go on directly, so the current cell does not move.
    if ((row - grid_.FixedRows()) % 2 == 1)
        grid_.SetBackColor(row, 1, row, cols - 1, kAlternateBack);
    for (int32_t col = 1; col < cols; ++col)
        if (!ColumnAt(col).EnableEdit)
            grid_.SetBackColor(row, col, row, col, FlexGridModel::kButtonFace);
}

}  // namespace quillet
