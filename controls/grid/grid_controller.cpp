#include "controls/grid/grid_controller.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <utility>

#include "controls/grid/formula_evaluator.h"
#include "controls/grid/grid_totals.h"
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

constexpr int32_t kObjectNotSet = 91;
constexpr uint32_t kAlternateBack = 0xFFFFC0u;
constexpr uint32_t kRed = 255;
constexpr uint32_t kBlack = 0;
constexpr int32_t kHeaderHeight = 300;
constexpr int32_t kTotalsHeight = 285;
constexpr int32_t kRowHeight = 270;
constexpr int32_t kNumberColWidth = 500;
constexpr int32_t kVkLeft = 37;
constexpr int32_t kVkNumpad0 = 0x60;
constexpr int32_t kVkSubtract = 0x6D;

// The source a failure carries: its own, or the grid member that met it.
AutomationError WithSource(const AutomationError& e, const std::string& source) {
    return AutomationError(e.Number(), e.Description(), source);
}

std::string KeyText(int32_t keyAscii) {
    std::string s;
    automation::AppendUtf8(s, static_cast<char32_t>(static_cast<uint16_t>(keyAscii)));
    return s;
}

bool IsNumberLike(const Variant& v) {
    switch (v.Type()) {
        case automation::VarType::Boolean:
        case automation::VarType::Integer:
        case automation::VarType::Long:
        case automation::VarType::Double:
        case automation::VarType::Currency:
        case automation::VarType::Date:
        case automation::VarType::Empty:
            return true;
        default:
            return false;
    }
}

// Basic's "=" between a stored value and an edited one; Null is never equal.
bool SameValue(const Variant& a, const Variant& b) {
    if (a.IsNull() || b.IsNull()) return false;
    if (a.IsString() && b.IsString())
        return std::get<std::string>(a.Raw()) == std::get<std::string>(b.Raw());
    if (a.IsEmpty() && b.IsString()) return std::get<std::string>(b.Raw()).empty();
    if (b.IsEmpty() && a.IsString()) return std::get<std::string>(a.Raw()).empty();
    try {
        if ((IsNumberLike(a) || a.IsString()) && (IsNumberLike(b) || b.IsString()))
            return a.ToDouble() == b.ToDouble();
    } catch (const AutomationError&) {
    }
    return false;
}

// The first "|" in [from, last), or last; `first` starts the value. Eight bytes at a
// time: a byte loop mispredicts its exit on nearly every value of a binding.
const char* FindBar(const char* first, const char* from, const char* last) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = kOnes * 0x80, kBars = kOnes * '|';
        // Bytes equal to "|" become zero; the lowest flagged byte is the first zero one.
        const auto bars = [&](uint64_t w) {
            w ^= kBars;
            return (w - kOnes) & ~w & kHigh;
        };
        for (; last - from >= 8; from += 8) {
            uint64_t w;
            std::memcpy(&w, from, 8);
            if (const uint64_t hit = bars(w)) return from + (std::countr_zero(hit) >> 3);
        }
        if (from != last && last - first >= 8) {
            // The last eight bytes of the value, those before `from` made no match.
            const char* const tail = last - 8;
            const int skip = static_cast<int>(from - tail);  // 1..7
            uint64_t w;
            std::memcpy(&w, tail, 8);
            const uint64_t hit = bars(w | ((uint64_t{1} << (8 * skip)) - 1));
            return hit ? tail + (std::countr_zero(hit) >> 3) : last;
        }
    }
    while (from != last && *from != '|') ++from;
    return from;
}

}  // namespace

GridController::GridController(GridHost& host, GridEditors& editors, GridView* view,
                               GridLocale locale)
    : host_(host),
      editors_(editors),
      view_(view ? view : &noView_),
      locale_(std::move(locale)),
      listOpener_(&DataComboList::Open) {
    grid_.Locale(&locale_);
    grid_.OnCurrentCellChanged([this] { host_.RowColChange(); });
}

template <class F>
void GridController::Guard(const char* member, F&& body) {
    if (detached_) return;
    try {
        body();
    } catch (const AutomationError& e) {
        host_.ReportError(e.Source().empty() ? WithSource(e, std::string("MyGrid-") + member) : e);
    } catch (const std::exception& e) {
        host_.ReportError(
            AutomationError(err::kBusiness, e.what(), std::string("MyGrid-") + member));
    }
}

lintemor::ModelLinii& GridController::Source() const {
    if (!bound_) RaiseError(kObjectNotSet, "Object variable or With block variable not set");
    return *bound_;
}

const ColumnDef& GridController::ColumnAt(int32_t col) const {
    if (col < 1 || col > static_cast<int32_t>(columns_.size()))
        RaiseError(err::kSubscriptOutOfRange);
    return columns_[static_cast<size_t>(col - 1)];
}

ColumnDef& GridController::ColumnAt(int32_t col) {
    return const_cast<ColumnDef&>(static_cast<const GridController*>(this)->ColumnAt(col));
}

// ---------------------------------------------------------------------------------------
// Cell texts

std::string GridController::NumberText(const Variant& v, int decimals) const {
    if (v.IsNull()) return locale_.FormatNumber(0, decimals);
    if (v.IsString() && std::get<std::string>(v.Raw()).empty()) return {};
    return locale_.FormatNumber(locale_.ToNumber(v), decimals);
}

std::string GridController::DateText(const Variant& v) const {
    if (v.IsNull()) return {};
    if (v.IsString()) {
        const auto& s = std::get<std::string>(v.Raw());
        if (s.empty()) return {};
        automation::OleDate d;
        if (!locale_.ParseDate(s, d)) d = v.ToDate();
        return d.value == 0 ? std::string() : locale_.FormatCellDate(d);
    }
    const automation::OleDate d = v.ToDate();
    return d.value == 0 ? std::string() : locale_.FormatCellDate(d);
}

std::string GridController::PlainText(const Variant& v) {
    return v.IsNull() ? std::string() : v.ToString();
}

std::string_view GridController::SplitSelection(std::string_view value, int32_t& id) {
    const char* const first = value.data();
    const char* const last = first + value.size();
    // Mostly a "-" and up to nine digits run up to the first bar (no overflow, read as
    // from_chars reads them), and one scan reads both.
    const char* bar = first;
    const bool negative = bar != last && *bar == '-';
    if (negative) ++bar;
    const char* const digits = bar;
    uint32_t number = 0;
    while (bar != last && bar - digits < 9 && static_cast<unsigned char>(*bar - '0') < 10)
        number = number * 10 + static_cast<uint32_t>(*bar++ - '0');
    if (bar != digits && bar != last && *bar == '|') {
        id = negative ? -static_cast<int32_t>(number) : static_cast<int32_t>(number);
    } else {
        bar = FindBar(first, first, last);
        if (bar == last)
            RaiseError(err::kTypeMismatch, "Type mismatch: the selection value \"" +
                                               std::string(value) + "\" has no \"|\"");
        const auto res = std::from_chars(first, bar, id);
        if (res.ec != std::errc() || res.ptr != bar || bar == first)
            id = Variant(std::string(first, bar)).ToLong();  // Basic's reading: blanks, "&H"
    }
    const char* const next = FindBar(first, bar + 1, last);
    return std::string_view(bar + 1, static_cast<size_t>(next - bar - 1));
}

void GridController::SplitSelection(const std::string& value, int32_t& id, std::string& text) {
    text = std::string(SplitSelection(std::string_view(value), id));
}

// Shows the text part of a selection value and returns its identifier.
int32_t GridController::ShowSelection(const FlexGridModel::ColumnWriter& out, int32_t i,
                                      const Variant& v) {
    int32_t id = 0;
    if (v.IsString()) {
        out.Text(i, SplitSelection(std::string_view(std::get<std::string>(v.Raw())), id));
    } else {
        const std::string s = v.ToString();
        out.Text(i, SplitSelection(std::string_view(s), id));
    }
    return id;
}

double GridController::ReadCellNumber(const std::string& text, bool emptyIsZero) const {
    if (emptyIsZero && automation::Trim(text).empty()) return 0;
    return locale_.ReadNumber(text);
}

// ---------------------------------------------------------------------------------------
// Binding

void GridController::SursaDate(std::shared_ptr<lintemor::ModelLinii> source) {
    struct Busy {
        GridView* view;
        explicit Busy(GridView* v) : view(v) { view->BusyCursor(true); }
        ~Busy() { view->BusyCursor(false); }
    } busy(view_);
    bound_ = std::move(source);
    try {
        Bind();
        grid_.Redraw(true);
        isBound_ = true;
    } catch (const AutomationError& e) {
        isBound_ = false;
        grid_.Redraw(true);  // show what was built rather than a frozen grid
        throw WithSource(e, "MyGrid-SursaDate");
    } catch (const std::exception& e) {
        isBound_ = false;
        grid_.Redraw(true);
        throw AutomationError(err::kBusiness, e.what(), "MyGrid-SursaDate");
    }
}

void GridController::ResetCombo() {
    try {
        comboCount_ = 1;
        while (editors_.ComboInstances() > 1) editors_.UnloadCombo(editors_.ComboInstances() - 1);
        editors_.Combo(0).Clear();
    } catch (const AutomationError& e) {
        throw WithSource(e, "MyGrid-ResetCombo");
    }
}

void GridController::ResetDbCombo() {
    try {
        dbList_.reset();
        editors_.DataCombo().Text("");
    } catch (const AutomationError& e) {
        throw WithSource(e, "MyGrid-ResetDBCombo");
    }
}

void GridController::Bind() {
    // Start afresh: columns, combo instances, all three id stores.
    columns_.clear();
    ids_.Clear();
    ResetCombo();
    ResetDbCombo();
    activeEditor_ = nullptr;

    lintemor::ModelLinii& s = Source();
    grid_.Redraw(false);
    const int32_t n = s.GetFieldCount();
    if (n < 0) RaiseError(err::kSubscriptOutOfRange);
    grid_.Cols(n + 1);
    const int32_t c = s.GetRecordCount();
    const int32_t fixed = areTotal_ ? 2 : 1;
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
        d.Agregare = areTotal_ ? args.vAgregare : aNimic;
        d.TotalAgregare = Variant(0.0);
        d.SirCombo = args.vSirCombo;
        d.ComboIndex = 0;
        d.ColoaneRefresh = args.vColoaneRefresh;

        if (d.TipControl == eComboBx) {
            ids_.ResizeComboIds(dataRows - 1, comboCount_ - 1);
            LoadCombo(f, args.vSirCombo);
        } else if (d.TipControl == eControlPersonal && d.ControlPersonalTip == eSelect) {
            ids_.ResizeSelectieIds(dataRows);
        } else if (d.TipControl == eDbCombo) {
            ids_.ResizeDbComboIds(dataRows);
            ids_.SetDbComboRowId(0, -1);
            OpenDataComboList(args.vSirCombo);
        }
        grid_.TextMatrix(0, f, d.NumeColoana);
        grid_.ColWidth(f, d.Latime);
        if (areTotal_)
            grid_.TextMatrix(1, f,
                             d.Agregare == aNimic ? "----" : locale_.FormatNumber(0, d.NrZecimale));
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
        FillColumn(f, dataRows, deleted);
    }

    for (int32_t r = fixed; r < rows; ++r) {
        const bool newRow = c == 0 || (r == rows - 1 && permitRandNou_);
        grid_.RowData(r, newRow ? 0 : r - fixed + 1);
    }
    if (n > 0) {
        grid_.SetBackColorEveryOtherRow(fixed + 1, rows - 1, 1, n, kAlternateBack);
        for (int32_t f = 1; f <= n; ++f)
            if (!columns_[static_cast<size_t>(f - 1)].EnableEdit || (c == 0 && !permitRandNou_))
                grid_.SetBackColor(fixed, f, rows - 1, f, FlexGridModel::kButtonFace);
        for (int32_t k = 1; k <= dataRows; ++k)
            if (deleted[static_cast<size_t>(k - 1)]) {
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

void GridController::FillColumn(int32_t f, int32_t dataRows, const std::vector<char>& deleted) {
    lintemor::ModelLinii& s = Source();
    ColumnDef& d = columns_[static_cast<size_t>(f - 1)];
    const int32_t fixed = grid_.FixedRows();
    const FlexGridModel::ColumnWriter out = grid_.WriteColumn(f, fixed, fixed + dataRows - 1);
    // The column's kind is settled once; each kind reads its records in a loop of its own.
    const auto each = [&](auto&& show) {
        for (int32_t k = 1; k <= dataRows; ++k) show(k - 1, s.GetData(f, k));
    };
    // A text value without a copy of its own; others through CStr.
    const auto plain = [&](int32_t i, const Variant& v) {
        if (v.IsString())
            out.Text(i, std::get<std::string>(v.Raw()));
        else
            out.Text(i, PlainText(v));
    };
    const auto empty = [&](int32_t i, const Variant&) { out.Text(i, {}); };
    const bool sum =
        d.TipControl == eControlPersonal && d.ControlPersonalTip == eNumar && d.Agregare == aSuma;
    double total = 0;
    switch (d.TipControl) {
        case eControlPersonal:
            switch (d.ControlPersonalTip) {
                case eText:
                    each(plain);
                    break;
                case eData:
                    // Dates and numbers are checked now and written when first shown.
                    each([&](int32_t i, const Variant& v) {
                        if (v.Type() == automation::VarType::Date) {
                            const double day = std::get<OleDate>(v.Raw()).value;
                            if (day == 0)
                                out.Text(i, {});
                            else
                                out.Date(i, day);
                        } else {
                            out.Text(i, DateText(v));
                        }
                    });
                    break;
                case eSelect:
                    each([&](int32_t i, const Variant& v) {
                        if (v.IsNull())
                            out.Text(i, {});
                        else
                            ids_.SetSelectieId(i, ShowSelection(out, i, v));
                    });
                    break;
                case eNumar: {
                    const int decimals = d.NrZecimale;
                    each([&](int32_t i, const Variant& v) {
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
                default:  // eNimic: not written
                    each(empty);
                    break;
            }
            break;
        case eComboBx: {
            const int16_t comboIndex = d.ComboIndex;
            each([&](int32_t i, const Variant& v) {
                if (v.IsNull())
                    out.Text(i, {});
                else
                    ids_.SetComboRowId(i, comboIndex, ShowSelection(out, i, v));
            });
            break;
        }
        case eCheckBx:
            each([&](int32_t i, const Variant& v) {
                using namespace std::string_view_literals;
                if (v.IsNull())
                    out.Text(i, "False"sv);
                else if (v.Type() == automation::VarType::Boolean)
                    out.Text(i, std::get<bool>(v.Raw()) ? "True"sv : "False"sv);
                else
                    out.Text(i, v.ToString());
            });
            break;
        case eCont:
            each(plain);
            break;
        case eDbCombo:
            each([&](int32_t i, const Variant& v) {
                if (v.IsNull())
                    out.Text(i, {});
                else
                    ids_.SetDbComboRowId(i, ShowSelection(out, i, v));
            });
            break;
        default:
            each(empty);
            break;
    }
    if (sum) {
        // Each value was rounded to the column's decimals before it was added, so one
        // formatting of the sum equals adding the rows into the totals cell one by one.
        grid_.TextMatrix(1, f, locale_.FormatNumber(total, d.NrZecimale));
        d.TotalAgregare = Variant(locale_.ReadNumber(grid_.TextMatrix(1, f)));
    }
}

void GridController::LoadCombo(int32_t field, const std::string& sirCombo) {
    try {
        if (comboCount_ > 1) editors_.LoadCombo(comboCount_ - 1);
        columns_[static_cast<size_t>(field - 1)].ComboIndex = static_cast<int16_t>(comboCount_ - 1);
        ComboCellEditor& combo = editors_.Combo(comboCount_ - 1);
        const auto pieces = automation::Split(sirCombo, "|");
        for (size_t i = 0; i + 1 < pieces.size(); ++i) {
            const auto parts = automation::Split(pieces[i], "&");
            if (parts.size() < 2)
                RaiseError(err::kSubscriptOutOfRange,
                           "The combo list item \"" + pieces[i] + "\" has no \"&\"");
            combo.AddItem(parts[1], Variant(parts[0]).ToLong());
        }
        ++comboCount_;
    } catch (const AutomationError& e) {
        throw WithSource(e, "MyGrid-LoadCombo");
    }
}

void GridController::OpenDataComboList(const std::string& sirCombo) {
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
        dbList_ = std::move(list);
    }
    editors_.DataCombo().RowSource(dbList_);
}

void GridController::AreTotal(bool value) {
    areTotal_ = value;
    if (isBound_ && bound_) {
        SursaDate(bound_);
        return;
    }
    if (value) {
        grid_.Rows(3);
        grid_.FixedRows(2);
    } else {
        grid_.FixedRows(1);
        grid_.Rows(2);
    }
}

void GridController::RefreshLine(int32_t vLinie, int32_t vColoana) {
    const int32_t row = vLinie + (areTotal_ ? 1 : 0);
    const Variant v = Source().GetData(vColoana, vLinie);
    const ColumnDef& d = ColumnAt(vColoana);
    int32_t id = 0;
    std::string text;
    switch (d.TipControl) {
        case eControlPersonal:
            switch (d.ControlPersonalTip) {
                case eText:
                    grid_.TextMatrix(row, vColoana, PlainText(v));
                    break;
                case eData:
                    grid_.TextMatrix(row, vColoana, DateText(v));
                    break;
                case eNumar:
                    grid_.TextMatrix(row, vColoana, NumberText(v, d.NrZecimale));
                    break;
                case eSelect:
                    if (v.IsNull()) {
                        grid_.TextMatrix(row, vColoana, "");
                    } else {
                        SplitSelection(v.ToString(), id, text);
                        grid_.TextMatrix(row, vColoana, text);
                        ids_.SetSelectieId(vLinie - 1, id);
                    }
                    break;
                default:
                    break;
            }
            break;
        case eComboBx:
            if (v.IsNull()) {
                grid_.TextMatrix(row, vColoana, "");
            } else {
                SplitSelection(v.ToString(), id, text);
                grid_.TextMatrix(row, vColoana, text);
                ids_.SetComboRowId(vLinie - 1, d.ComboIndex, id);
            }
            break;
        case eCheckBx:
            grid_.TextMatrix(row, vColoana, v.IsNull() ? std::string("False") : v.ToString());
            break;
        case eCont:
            grid_.TextMatrix(row, vColoana, PlainText(v));
            break;
        default:
            break;
    }
}

void GridController::AppendNewRow() {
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
    if (cols < 2) return;
    // Formats go on directly, so the current cell does not move.
    if ((row - grid_.FixedRows()) % 2 == 1)
        grid_.SetBackColor(row, 1, row, cols - 1, kAlternateBack);
    for (int32_t col = 1; col < cols; ++col)
        if (!ColumnAt(col).EnableEdit)
            grid_.SetBackColor(row, col, row, col, FlexGridModel::kButtonFace);
}

// ---------------------------------------------------------------------------------------
// Edit start

CellEditor* GridController::EditorForColumn(int32_t col) {
    const ColumnDef& d = ColumnAt(col);
    switch (d.TipControl) {
        case eControlPersonal: {
            ValueCellEditor& e = editors_.Value();
            e.Alignment(d.Aliniere);
            e.TipData(d.ControlPersonalTip);
            e.NrZecimale(d.NrZecimale);
            e.CheckBox(false);
            e.AfisezMinute(false);
            return &e;
        }
        case eComboBx:
            return &editors_.Combo(d.ComboIndex);
        case eCheckBx:
            return &editors_.Check();
        case eCont:
            return &editors_.Code();
        case eDbCombo:
            return &editors_.DataCombo();
        default:
            return nullptr;
    }
}

// The date a date cell shows, or today's for an empty cell. The editor gets the date
// itself, not text that it would read again by its own locale's order of day and month.
OleDate GridController::CellDate(const std::string& cell) const {
    if (automation::Trim(cell).empty()) {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        return automation::DateSerial(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    }
    OleDate d;
    if (!locale_.ParseDate(cell, d)) RaiseError(err::kTypeMismatch);
    return automation::DateValue(d);
}

void GridController::BeginCellEdit(int32_t k) {
    if (!activeEditor_) return;  // a column kind without an editor takes no edit
    if (grid_.CellFontStrikeThrough()) return;
    const ColumnDef& d = ColumnAt(grid_.Col());
    const int32_t n = Source().GetRecordCount();
    if (!d.EnableEdit || (n == 0 && !permitRandNou_)) return;
    const int32_t i = DataRow();
    const std::string cell = grid_.Text();
    CellEditor& editor = *activeEditor_;
    replayKeys_.clear();

    if (k >= 0 && k <= 32) {
        switch (editor.EditorKind()) {
            case CellEditor::Kind::Value: {
                auto& e = static_cast<ValueCellEditor&>(editor);
                switch (e.TipData()) {
                    case eText:
                        e.Valoare(Variant(cell));
                        break;
                    case eData:
                        e.Valoare(Variant(CellDate(cell)));
                        break;
                    case eSelect:
                        e.PermitSelectManual(d.PermitSelectManual);
                        e.Valoare(Variant(std::to_string(ids_.GetSelectieId(i)) + "|" + cell));
                        break;
                    case eNumar:
                        if (!automation::Trim(cell).empty())
                            e.Valoare(Variant(locale_.ReadNumber(cell)));
                        break;
                    default:
                        break;
                }
                break;
            }
            case CellEditor::Kind::Combo: {
                auto& e = static_cast<ComboCellEditor&>(editor);
                comboEventsOn_ = false;
                e.Cheie(ids_.GetComboRowId(i, d.ComboIndex));
                comboEventsOn_ = true;
                break;
            }
            case CellEditor::Kind::DataCombo: {
                auto& e = static_cast<DataComboCellEditor&>(editor);
                dbComboEventsOn_ = false;
                e.BoundText(std::to_string(ids_.GetDbComboRowId(i)));
                dbComboEventsOn_ = true;
                break;
            }
            case CellEditor::Kind::Check: {
                auto& e = static_cast<CheckCellEditor&>(editor);
                checkEventsOn_ = false;
                e.Value(Variant(cell).ToBoolean() ? 1 : 0);
                checkEventsOn_ = true;
                break;
            }
            case CellEditor::Kind::Code:
                static_cast<CodeCellEditor&>(editor).Valoare(cell);
                break;
        }
        view_->ScrollBars(0);
        PlaceEditor(editor);
        return;
    }

    const std::string c = KeyText(k);
    const bool digit = k >= '0' && k <= '9';
    switch (editor.EditorKind()) {
        case CellEditor::Kind::Value: {
            auto& e = static_cast<ValueCellEditor&>(editor);
            switch (e.TipData()) {
                case eText:
                    e.Valoare(Variant(automation::UCase(c)));
                    editorChanged_ = true;
                    view_->ScrollBars(0);
                    break;
                case eData:
                    if (k >= '0' && k <= '3') {
                        replayKeys_.push_back(kVkNumpad0 + (k - '0'));
                        editorChanged_ = true;
                        view_->ScrollBars(0);
                    }
                    e.Valoare(Variant(CellDate(cell)));
                    break;
                case eSelect:
                    return;
                case eNumar:
                    if (k == '-' || digit) {
                        replayKeys_.push_back(k == '-' ? kVkSubtract : kVkNumpad0 + (k - '0'));
                        editorChanged_ = true;
                        view_->ScrollBars(0);
                    }
                    break;
                default:
                    break;
            }
            break;
        }
        case CellEditor::Kind::Combo: {
            auto& e = static_cast<ComboCellEditor&>(editor);
            comboEventsOn_ = false;
            e.Cheie(ids_.GetComboRowId(i, d.ComboIndex));
            comboEventsOn_ = true;
            int32_t key = k;
            OnComboKeyPress(d.ComboIndex, key);
            break;
        }
        case CellEditor::Kind::DataCombo: {
            auto& e = static_cast<DataComboCellEditor&>(editor);
            dbComboEventsOn_ = false;
            e.BoundText(std::to_string(ids_.GetDbComboRowId(i)));
            dbComboEventsOn_ = true;
            int32_t key = k;
            const std::string previous = e.Text();
            e.AutoComplete(key, previous);
            OnDataComboClick(2);
            break;
        }
        case CellEditor::Kind::Check:
            return;
        case CellEditor::Kind::Code:
            if (k >= '1' && k <= '9') {
                replayKeys_.push_back(kVkNumpad0 + (k - '0'));
                view_->ScrollBars(0);
            }
            break;
    }
    PlaceEditor(editor);
}

void GridController::PlaceEditor(CellEditor& editor) {
    const TwipsRect r = view_->CurrentCellRect();
    if (editor.EditorKind() == CellEditor::Kind::Check)
        editor.Move(r.left + 50, r.top, r.width - 50, r.height);
    else
        editor.Move(r.left - 15, r.top - 13, r.width + 25, r.height);
    editor.Visible(true);
    editor.ZOrder();
    switch (editor.EditorKind()) {
        case CellEditor::Kind::Combo: {
            auto& e = static_cast<ComboCellEditor&>(editor);
            editorSelStart_ = e.SelStart();
            editorSelLength_ = e.SelLength();
            break;
        }
        case CellEditor::Kind::DataCombo: {
            auto& e = static_cast<DataComboCellEditor&>(editor);
            editorSelStart_ = e.SelStart();
            editorSelLength_ = e.SelLength();
            break;
        }
        case CellEditor::Kind::Value:
            if (static_cast<ValueCellEditor&>(editor).TipData() == eText) {
                editorSelStart_ = 1;
                editorSelLength_ = 0;
            }
            break;
        default:
            break;
    }
    editor.SetFocus();
    // The opening key reaches the editor now that it has the focus, after its own focus
    // handling and before anything typed later.
    for (const int32_t vk : std::exchange(replayKeys_, {})) view_->ReplayKey(vk);
}

void GridController::MoveNext() {
    if (grid_.Cols() < 2) return;  // no data column to move to
    if (grid_.Col() < grid_.Cols() - 1) {
        grid_.Col(grid_.Col() + 1);
    } else {
        if (grid_.Row() < grid_.Rows() - 1) grid_.Row(grid_.Row() + 1);
        grid_.Col(1);
    }
}

void GridController::OnKeyPress(int32_t keyAscii) {
    Guard("KeyPress", [&] {
        if (keyAscii == 13) {
            MoveNext();
        } else if (isBound_) {
            activeEditor_ = EditorForColumn(grid_.Col());
            BeginCellEdit(keyAscii);
        }
    });
}

void GridController::OnDblClick() {
    Guard("DblClick", [&] {
        if (!isBound_) return;
        activeEditor_ = EditorForColumn(grid_.Col());
        BeginCellEdit(32);
        host_.DblClick();
    });
}

// ---------------------------------------------------------------------------------------
// Commit steps

void GridController::GiveRowRecord() {
    const int32_t row = grid_.Row();
    if (grid_.RowData(row) != 0) return;
    grid_.RowData(row, Source().GetRecordCount() + 1);
    AppendNewRow();
}

void GridController::WriteValue(const Variant& v) {
    Source().SetData(grid_.Col(), grid_.RowData(grid_.Row()), v, true);
}

void GridController::NumberRow() {
    grid_.TextMatrix(grid_.Row(), 0, std::to_string(grid_.RowData(grid_.Row())));
}

void GridController::RefreshDependent(Refresh variant) {
    const ColumnDef& own = ColumnAt(grid_.Col());
    if (own.ColoaneRefresh.empty()) return;
    const int32_t row = grid_.Row();
    const int32_t record = grid_.RowData(row);
    const int32_t i = DataRow();
    const auto pieces = automation::Split(own.ColoaneRefresh, ",");
    for (const auto& piece : pieces) {
        const int32_t c = Variant(piece).ToLong();
        ColumnDef& dc = ColumnAt(c);
        const Variant v = Source().GetData(c, record);
        int32_t id = 0;
        std::string text;
        switch (variant) {
            case Refresh::NumbersAndTotals:
                if (dc.ControlPersonalTip == eNumar) {
                    if (dc.Agregare == aSuma) {
                        const double old = ReadCellNumber(grid_.TextMatrix(row, c), true);
                        CommitTotal(c, old);
                    }
                    grid_.TextMatrix(row, c, NumberText(v, dc.NrZecimale));
                } else {
                    grid_.TextMatrix(row, c, PlainText(v));
                }
                break;
            case Refresh::Plain:
                grid_.TextMatrix(row, c, PlainText(v));
                break;
            case Refresh::TypedAfterSelection:
            case Refresh::TypedAfterFocusLoss:
                switch (dc.TipControl) {
                    case eComboBx:
                        if (v.IsNull()) {
                            grid_.TextMatrix(row, c, "");
                        } else {
                            SplitSelection(v.ToString(), id, text);
                            grid_.TextMatrix(row, c, text);
                            ids_.SetComboRowId(i, dc.ComboIndex, id);
                        }
                        break;
                    case eCheckBx:
                        grid_.TextMatrix(row, c, !v.IsNull() && v.ToBoolean() ? "True" : "False");
                        break;
                    case eControlPersonal:
                        switch (dc.ControlPersonalTip) {
                            case eData:
                                grid_.TextMatrix(row, c, DateText(v));
                                break;
                            case eNumar:
                                grid_.TextMatrix(row, c, NumberText(v, dc.NrZecimale));
                                break;
                            case eText:
                                grid_.TextMatrix(row, c, PlainText(v));
                                break;
                            default:  // eSelect, eNimic: the whole value after a selection
                                if (variant == Refresh::TypedAfterSelection)
                                    grid_.TextMatrix(row, c, PlainText(v));
                                break;
                        }
                        break;
                    default:  // eCont, eDbCombo keep their cells
                        break;
                }
                break;
        }
    }
}

void GridController::FinishEdit(CellEditor& editor, bool clear) {
    const int32_t row = grid_.Row(), col = grid_.Col();
    bool ok = true;
    auto step = [&](auto&& f) {
        try {
            f();
        } catch (...) {
            ok = false;
        }
    };
    step([&] { view_->ProcessEvents(); });
    step([&] {
        if (!view_->FocusGrid()) ok = false;
    });
    if (clear) {
        step([&] {
            if (editor.EditorKind() == CellEditor::Kind::Value)
                static_cast<ValueCellEditor&>(editor).Goleste();
            else if (editor.EditorKind() == CellEditor::Kind::Code)
                static_cast<CodeCellEditor&>(editor).Goleste();
        });
    }
    step([&] { editor.Visible(false); });
    if (!ok) return;
    grid_.Row(row);
    grid_.Col(col);
    MoveNext();
}

void GridController::ShowScrollBars() {
    view_->ScrollBars(3);
}

void GridController::CommitTotal(int32_t col, double oldValue) {
    ColumnDef& d = ColumnAt(col);
    const Variant v = Source().GetData(col, grid_.RowData(grid_.Row()));
    // A value the row set now holds as Null counts 0, so the old value still leaves.
    const double now = v.IsNull() ? 0 : locale_.ToNumber(v);
    const std::string total = GridTotals::AdjustTotal(
        Plus, Variant(grid_.TextMatrix(1, col)), Variant(now - oldValue), d.NrZecimale, locale_);
    grid_.TextMatrix(1, col, total);
    d.TotalAgregare = Variant(locale_.ReadNumber(total));
}

void GridController::EvaluateFormulas(int32_t col) {
    const int32_t row = grid_.Row();
    const int32_t record = grid_.RowData(row);
    if (record <= 0) return;
    const std::string ref = "#" + std::to_string(col) + "#";
    for (int32_t i = 1; i < grid_.Cols(); ++i) {
        const ColumnDef& di = ColumnAt(i);
        if (!di.Formula || !GridTotals::ContainsText(di.DefinireFormula, ref)) continue;
        const double result = FormulaEvaluator::Evaluate(
            di.DefinireFormula, [&](int32_t field) { return Source().GetData(field, record); });
        const double old = locale_.ReadNumber(grid_.TextMatrix(row, i));
        grid_.TextMatrix(row, i, locale_.FormatNumber(result, di.NrZecimale));
        Source().SetData(i, record, Variant(locale_.ReadNumber(grid_.TextMatrix(row, i))), true);
        if (di.Agregare == aSuma) CommitTotal(i, old);
    }
}

// ---------------------------------------------------------------------------------------
// Value editor

void GridController::OnValueGotFocus() {
    Guard("ctlControl_GotFocus", [&] {
        ValueCellEditor& e = editors_.Value();
        // A selection editor may have its focus on the select button, which takes the
        // arrow keys to move the focus on.
        if (e.TipData() != eSelect) view_->ReplayKey(kVkLeft);
        if (e.TipData() == eText) {
            view_->ProcessEvents();
            e.SelStart(editorSelStart_);
            e.SelLength(editorSelLength_);
        }
    });
}

void GridController::OnValueChange() {
    Guard("ctlControl_Change", [&] {
        GiveRowRecord();
        editorChanged_ = true;
    });
}

void GridController::OnValueLostFocus() {
    Guard("ctlControl_LostFocus", [&] {
        ShowScrollBars();
        if (closingSelection_) {  // the selection's own close: no commit, no move
            editorChanged_ = false;
            return;
        }
        ValueCellEditor& e = editors_.Value();
        if (editorChanged_) {
            editorChanged_ = false;
            const ColumnDef& d = ColumnAt(grid_.Col());
            const Variant value = e.Valoare();
            if (!SameValue(Source().GetData(grid_.Col(), RecordPosition()), value)) {
                GiveRowRecord();
                const bool date = d.ControlPersonalTip == eData;
                WriteValue(date && value.IsNull() ? Variant(automation::OleDate{0}) : value);
                const int32_t row = grid_.Row(), col = grid_.Col();
                switch (d.ControlPersonalTip) {
                    case eText:
                        grid_.TextMatrix(row, col, PlainText(value));
                        break;
                    case eData:
                        grid_.TextMatrix(row, col,
                                         value.IsNull() ? std::string() : DateText(value));
                        break;
                    case eSelect: {
                        int32_t id = 0;
                        std::string text;
                        SplitSelection(value.ToString(), id, text);
                        grid_.TextMatrix(row, col, text);
                        ids_.SetSelectieId(DataRow(), id);
                        break;
                    }
                    case eNumar: {
                        const double old = ReadCellNumber(grid_.Text(), true);
                        grid_.TextMatrix(row, col, NumberText(value, d.NrZecimale));
                        if (d.Agregare == aSuma) CommitTotal(col, old);
                        if (d.MembruFormula) EvaluateFormulas(col);
                        break;
                    }
                    default:
                        break;
                }
                NumberRow();
                RefreshDependent(Refresh::TypedAfterFocusLoss);
            }
        }
        FinishEdit(e, true);
    });
}

void GridController::OnValueSelecteaza(const std::string& vValoare) {
    Guard("ctlControl_Selecteaza", [&] {
        const int32_t row = grid_.Row(), col = grid_.Col();
        std::string v = vValoare;
        host_.SelectFromControlSelectie(v);
        grid_.Row(row);
        grid_.Col(col);
        ValueCellEditor& e = editors_.Value();
        if (!v.empty()) {
            if (v.find('|') == std::string::npos) v = "0|" + v;
            e.Valoare(Variant(v));
            GiveRowRecord();
            const Variant value = e.Valoare();
            WriteValue(value);
            int32_t id = 0;
            std::string t;
            SplitSelection(value.ToString(), id, t);
            const int32_t dash = automation::InStr(t, "---");
            grid_.TextMatrix(grid_.Row(), grid_.Col(),
                             dash >= 2 ? automation::Left(t, dash - 1) : t);
            NumberRow();
            ids_.SetSelectieId(DataRow(), id);
            RefreshDependent(Refresh::TypedAfterSelection);
        }
        struct Closing {
            bool& flag;
            explicit Closing(bool& f) : flag(f) { flag = true; }
            ~Closing() { flag = false; }
        } closing(closingSelection_);
        e.Goleste();
        e.Visible(false);
        try {
            view_->FocusGrid();
        } catch (...) {
        }
    });
}

// ---------------------------------------------------------------------------------------
// Item combo

void GridController::OnComboGotFocus(int32_t index) {
    Guard("cmbCombo_GotFocus", [&] {
        ComboCellEditor& e = editors_.Combo(index);
        e.SelStart(editorSelStart_);
        e.SelLength(editorSelLength_);
    });
}

void GridController::OnComboKeyPress(int32_t index, int32_t& keyAscii) {
    Guard("cmbCombo_KeyPress", [&] {
        if (keyAscii == 0) return;
        ComboCellEditor& e = editors_.Combo(index);
        const int32_t p = e.SelStart();
        const std::string t = keyAscii == 8 && p > 0
                                  ? automation::Left(e.Text(), p - 1)
                                  : automation::Left(e.Text(), p) + KeyText(keyAscii);
        keyAscii = 0;
        const int32_t len = automation::Len(t);
        const std::string wanted = automation::UCase(t);
        for (int32_t i = 0; i < e.ListCount(); ++i) {
            const std::string item = e.List(i);
            if (automation::UCase(automation::Left(item, len)) == wanted) {
                e.ListIndex(i);
                e.Text(item);
                e.SelStart(len);
                e.SelLength(automation::Len(item) - len);
                break;
            }
        }
    });
}

void GridController::OnComboClick(int32_t index) {
    Guard("cmbCombo_Click", [&] {
        if (!comboEventsOn_) return;
        ComboCellEditor& e = editors_.Combo(index);
        GiveRowRecord();
        const int32_t id = e.Cheie();
        const std::string text = e.Text();
        WriteValue(Variant(std::to_string(id) + "|" + text));
        grid_.TextMatrix(grid_.Row(), grid_.Col(), text);
        NumberRow();
        ids_.SetComboRowId(DataRow(), ColumnAt(grid_.Col()).ComboIndex, id);
        RefreshDependent(Refresh::NumbersAndTotals);
    });
}

void GridController::OnComboLostFocus(int32_t index) {
    Guard("cmbCombo_LostFocus", [&] {
        FinishEdit(editors_.Combo(index), false);
        ShowScrollBars();
    });
}

// ---------------------------------------------------------------------------------------
// Check box

void GridController::OnCheckClick() {
    Guard("chk_Click", [&] {
        if (!checkEventsOn_) return;
        const int16_t value = editors_.Check().Value();
        GiveRowRecord();
        WriteValue(Variant(value));
        grid_.TextMatrix(grid_.Row(), grid_.Col(), value != 0 ? "True" : "False");
        NumberRow();
    });
}

void GridController::OnCheckKeyPress(int32_t keyAscii) {
    Guard("chk_KeyPress", [&] {
        if (keyAscii == 13) view_->PostTab(editors_.Check());
    });
}

void GridController::OnCheckLostFocus() {
    Guard("chk_LostFocus", [&] {
        FinishEdit(editors_.Check(), false);
        ShowScrollBars();
    });
}

// ---------------------------------------------------------------------------------------
// Code picker

void GridController::OnCodeChange() {
    Guard("cntCont_Change", [&] { GiveRowRecord(); });
}

void GridController::OnCodeCautaAnalitic(const std::string& vCont, std::string& vSirAnalitice) {
    Guard("cntCont_CautaAnalitic", [&] { host_.CautaAnalitic(vCont, vSirAnalitice); });
}

void GridController::OnCodeLostFocus() {
    Guard("cntCont_LostFocus", [&] {
        ShowScrollBars();
        CodeCellEditor& e = editors_.Code();
        const std::string value = e.Valoare();
        if (!SameValue(Source().GetData(grid_.Col(), RecordPosition()), Variant(value))) {
            // The new-record row gets its record before anything is written to it.
            GiveRowRecord();
            WriteValue(Variant(value));
            grid_.TextMatrix(grid_.Row(), grid_.Col(), value);
            NumberRow();
            RefreshDependent(Refresh::Plain);
        }
        FinishEdit(e, true);
    });
}

// ---------------------------------------------------------------------------------------
// DataCombo

void GridController::OnDataComboGotFocus() {
    Guard("dbCombo_GotFocus", [&] {
        DataComboCellEditor& e = editors_.DataCombo();
        e.SelStart(editorSelStart_);
        e.SelLength(editorSelLength_);
    });
}

void GridController::OnDataComboKeyDown(int32_t& keyCode) {
    if (!detached_ && keyCode == 46) keyCode = 0;  // Delete would empty the bound value
}

void GridController::OnDataComboKeyPress(int32_t& keyAscii) {
    Guard("dbCombo_KeyPress", [&] {
        DataComboCellEditor& e = editors_.DataCombo();
        if (keyAscii == 13) {
            view_->PostTab(e);
            return;
        }
        const std::string previous = e.Text();
        e.AutoComplete(keyAscii, previous);
        OnDataComboClick(2);
    });
}

void GridController::OnDataComboClick(int32_t area) {
    Guard("dbCombo_Click", [&] {
        if (area != 2 || !dbComboEventsOn_) return;
        DataComboCellEditor& e = editors_.DataCombo();
        GiveRowRecord();
        const std::string bound = e.BoundText();
        const std::string b = bound.empty() ? "-1" : bound;
        const std::string text = e.Text();
        WriteValue(Variant(b + "|" + text));
        grid_.TextMatrix(grid_.Row(), grid_.Col(), text);
        NumberRow();
        ids_.SetDbComboRowId(DataRow(), Variant(b).ToLong());
        RefreshDependent(Refresh::NumbersAndTotals);
    });
}

void GridController::OnDataComboLostFocus() {
    Guard("dbCombo_LostFocus", [&] {
        FinishEdit(editors_.DataCombo(), false);
        ShowScrollBars();
    });
}

// ---------------------------------------------------------------------------------------
// Row menu

int32_t GridController::RowAtY(double y) {
    int32_t top = 0;
    for (int32_t i = 0; i < grid_.Rows(); ++i) {
        int32_t p = view_->RowPos(i);
        if (p < 0) p = top;
        top += grid_.RowHeight(i);
        if (p > 0 && i != 1 && y < p) return i - 1;
    }
    return grid_.Rows() - 1;
}

void GridController::OnMouseDown(int32_t button, double x, double y) {
    Guard("fg_MouseDown", [&] {
        if (button != 2 || !(x > 0 && x < kNumberColWidth)) return;
        const int32_t row = RowAtY(y);
        if (areTotal_ ? row <= 1 : row == 0) return;
        grid_.Row(row);
        menuTag_ = areTotal_ ? row - 1 : row;
        const int32_t d = grid_.RowData(row);
        const bool s = grid_.Cols() > 1 && grid_.CellAt(row, std::max(grid_.Col(), 1)).strike;
        RowMenuState state;
        state.del = d != 0 && !s && permitDelete_;
        state.undel = d != 0 && s && permitDelete_;
        // A row without a record becomes one only where the grid offers new records.
        state.select = (d == 0 && permitRandNou_ && isBound_) || state.del;
        int32_t top = view_->RowPos(row);
        if (top < 0) {
            top = 0;
            for (int32_t r = 0; r < row; ++r) top += grid_.RowHeight(r);
        }
        view_->PopupMenu(10, top + 340, state);
    });
}

void GridController::RowCommand(bool del) {
    const int32_t r = menuTag_ + (areTotal_ ? 1 : 0);
    const int32_t record = grid_.RowData(r);
    if (record == 0 || grid_.Cols() < 2) return;
    bool allow = true;
    const std::string key = ":" + std::to_string(record);
    if (del)
        host_.PermitDeleteFromToolbar(key, allow);
    else
        host_.PermitUndeleteFromToolbar(key, allow);
    if (!allow) return;

    struct DrawingOff {
        FlexGridModel& g;
        explicit DrawingOff(FlexGridModel& m) : g(m) { g.Redraw(false); }
        ~DrawingOff() { g.Redraw(true); }
    } off(grid_);
    grid_.Row(r);
    const int32_t colSel = grid_.ColSel(), col = grid_.Col();
    const bool was = grid_.CellAt(r, 1).strike;
    lintemor::ModelLinii& s = Source();
    if (del)
        s.Delete(record);
    else
        s.UnDelete(record);
    // The row shows what the row set now says, which may have refused the command.
    const bool now = s.IsDeleted(record);
    const int32_t last = grid_.Cols() - 1;
    grid_.SetStrikeThrough(r, 1, r, last, now);
    grid_.SetForeColor(r, 1, r, last, now ? kRed : kBlack);
    if (now != was) {
        for (int32_t i = 1; i <= last; ++i) {
            ColumnDef& d = ColumnAt(i);
            if (d.Agregare != aSuma) continue;
            const std::string total =
                GridTotals::AdjustTotal(now ? Minus : Plus, Variant(grid_.TextMatrix(1, i)),
                                        s.GetData(i, record), d.NrZecimale, locale_);
            grid_.TextMatrix(1, i, total);
            d.TotalAgregare = Variant(locale_.ReadNumber(total));
        }
    }
    grid_.Col(col);
    grid_.ColSel(colSel);
}

void GridController::OnMenuDelete() {
    Guard("mnuDelete_Click", [&] { RowCommand(true); });
}

void GridController::OnMenuUnDelete() {
    Guard("mnuUnDelete_Click", [&] { RowCommand(false); });
}

void GridController::OnMenuSelect() {
    Guard("mnuSelect_Click", [&] {
        const int32_t r = menuTag_ + (areTotal_ ? 1 : 0);
        if (grid_.Cols() < 2 || r < grid_.FixedRows() || r >= grid_.Rows()) return;
        if (grid_.RowData(r) == 0 && !permitRandNou_) return;
        std::string element;
        host_.SelectFromMenu(":" + std::to_string(grid_.RowData(r)), element);
        if (element.empty()) return;
        // The answer is checked before anything is written.
        int32_t id = 0;
        std::string text;
        SplitSelection(element, id, text);
        const auto bar = element.find('|');
        const auto next = element.find('|', bar + 1);
        const std::string shown =
            element.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);

        grid_.Row(r);
        grid_.Col(1);
        lintemor::ModelLinii& s = Source();
        if (grid_.RowData(r) == 0) {
            grid_.RowData(r, s.GetRecordCount() + 1);
            AppendNewRow();
        }
        s.SetData(1, grid_.RowData(r), Variant(element), true);
        grid_.TextMatrix(r, 1, shown);
        NumberRow();
        const ColumnDef& d = ColumnAt(1);
        const int32_t i = r - grid_.FixedRows();
        if (d.TipControl == eDbCombo)
            ids_.SetDbComboRowId(i, id);
        else if (d.TipControl == eComboBx)
            ids_.SetComboRowId(i, d.ComboIndex, id);
        else if (d.TipControl == eControlPersonal && d.ControlPersonalTip == eSelect)
            ids_.SetSelectieId(i, id);
        RefreshDependent(Refresh::TypedAfterSelection);
        try {
            view_->FocusGrid();
        } catch (...) {
        }
    });
}

void GridController::OnFocusLeft() {
    Guard("LostFocus", [&] {
        if (!isBound_) return;
        if (grid_.Rows() > grid_.FixedRows()) grid_.Row(grid_.FixedRows());
        if (grid_.Cols() > 1) grid_.Col(1);
    });
}

}  // namespace quillet
