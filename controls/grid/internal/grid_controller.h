// GridController: everything MyGrid does that needs no screen. It binds a row set
// (ModelLinii) into a FlexGridModel through the front end's SetareSursa answers, keeps
// the column model, the per-row identifier stores, the totals row and the formula
// columns, starts in-cell edits on the editors of GridEditors, commits them back to the
// row set, and runs the row menu's Delete, UnDelete and Select.
// Ownership: the controller co-owns the bound row set until the next binding or its
// end; it refers to the host, the editors and the view, which must outlive it.
// Errors: the members the front end calls (SursaDate, RefreshLine, the setters) raise
// AutomationError. The handlers (On...), which the widget shell calls from Qt's event
// handlers, never raise: a failure goes to GridHost::ReportError and the grid stays as
// far as the failed step left it.
// Sources: grid_controller.cpp (core, one cell by the cell-text rules of CellTexts) and
// grid_controller_binding, _edit_start, _commit, _editor_events and _row_menu.cpp. The
// edit states and their flags are described where the flags are declared.
// Thread: the GUI thread (any one thread in tests).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/grid/internal/cell_editors.h"
#include "controls/grid/internal/cell_texts.h"
#include "controls/grid/internal/column_def.h"
#include "controls/grid/internal/data_combo_list.h"
#include "controls/grid/internal/flex_grid_model.h"
#include "controls/grid/internal/grid_host.h"
#include "controls/grid/internal/grid_locale.h"
#include "controls/grid/internal/grid_view.h"
#include "controls/grid/internal/id_stores.h"
#include "platform/lintemor/model_linie.h"

namespace quillet {

class GridController {
  public:
    using ListOpener =
        std::function<DataComboList(const std::string& query, const std::string& connection)>;

    GridController(GridHost& host, GridEditors& editors, GridView* view = nullptr,
                   GridLocale locale = GridLocale::System());
    GridController(const GridController&) = delete;
    GridController& operator=(const GridController&) = delete;

    // --- What the front end sees -----------------------------------------------------
    // Binds the row set; raises with source "MyGrid-SursaDate" (the grid is then unbound).
    void SursaDate(std::shared_ptr<lintemor::ModelLinii> source);
    // Shows again record vLinie's cell in column vColoana.
    void RefreshLine(int32_t vLinie, int32_t vColoana);

    bool AreSursaDate() const { return isBound_; }
    std::string InfoCelula(int32_t vRand, int32_t vCol) const {
        return grid_.TextMatrix(vRand, vCol);
    }
    int32_t RandGrid() const { return grid_.Row(); }
    int32_t ColoanaGrid() const { return grid_.Col(); }
    int32_t InregistrareaCurenta() const { return grid_.RowData(grid_.Row()); }
    bool PermitRandNou() const { return permitRandNou_; }
    void PermitRandNou(bool value) { permitRandNou_ = value; }
    bool PermitDelete() const { return permitDelete_; }
    void PermitDelete(bool value) { permitDelete_ = value; }
    bool AreTotal() const { return areTotal_; }
    // On a bound grid the row set is bound again, so that the rows follow the new
    // layout; otherwise the grid gets 3 rows of which 2 fixed (True) or 2 and 1.
    void AreTotal(bool value);

    // --- Handlers for the widget shell (never raise) ---------------------------------
    void OnKeyPress(int32_t keyAscii);  // a character typed into the grid
    void OnDblClick();
    void OnMouseDown(int32_t button, double x, double y);  // twips within the grid
    void OnFocusLeft();                                    // the focus left the control
    void OnMenuSelect();
    void OnMenuDelete();
    void OnMenuUnDelete();

    void OnValueGotFocus();
    void OnValueChange();
    void OnValueLostFocus();
    void OnValueSelecteaza(const std::string& vValoare);
    void OnComboGotFocus(int32_t index);
    void OnComboKeyPress(int32_t index, int32_t& keyAscii);
    void OnComboClick(int32_t index);
    void OnComboLostFocus(int32_t index);
    void OnCheckClick();
    void OnCheckKeyPress(int32_t keyAscii);
    void OnCheckLostFocus();
    void OnCodeChange();
    void OnCodeCautaAnalitic(const std::string& vCont, std::string& vSirAnalitice);
    void OnCodeLostFocus();
    void OnDataComboGotFocus();
    void OnDataComboKeyDown(int32_t& keyCode);
    void OnDataComboKeyPress(int32_t& keyAscii);
    void OnDataComboClick(int32_t area);
    void OnDataComboLostFocus();

    // From now on the handlers do nothing: the widgets are going away and their last
    // focus notices must not reach a half-destroyed grid.
    void Detach() { detached_ = true; }

    // --- Library-internal: the shell and the tests read these ------------------------
    FlexGridModel& Grid() { return grid_; }
    const FlexGridModel& Grid() const { return grid_; }
    const GridLocale& Locale() const { return locale_; }
    void Locale(GridLocale locale) { locale_ = std::move(locale); }
    const std::vector<ColumnDef>& Columns() const { return columns_; }
    const IdStores& Ids() const { return ids_; }
    CellEditor* ActiveEditor() const { return activeEditor_; }
    bool EditorChanged() const { return editorChanged_; }
    int32_t RowMenuTag() const { return menuTag_; }
    // Where lists of DataCombo columns come from (DataComboList::Open by default).
    void SetListOpener(ListOpener opener) { listOpener_ = std::move(opener); }

    // The grid row at a height in twips within the grid (the header and row 1 form one
    // band; below the last row, the last row).
    int32_t RowAtY(double y);
    // Adds the empty new-record row at the bottom.
    void AppendNewRow();

  private:
    static constexpr uint32_t kAlternateBack = 0xFFFFC0u;
    static constexpr uint32_t kRed = 255;
    static constexpr uint32_t kBlack = 0;
    static constexpr int32_t kRowHeight = 270;
    static constexpr int32_t kNumberColWidth = 500;

    // Runs a handler's body, unless detached; a failure goes to the host under
    // "MyGrid-<member>".
    void Guard(const char* member, const std::function<void()>& body);

    // Binding.
    // An edit still open when the grid binds again (a value the row set refused keeps its
    // editor shown) belongs to the rows bound before: its editor is emptied and hidden,
    // and no handler runs meanwhile, so its focus loss commits nothing.
    void CloseEditors();
    void Bind();
    void ResetCombo();
    void ResetDbCombo();
    void LoadCombo(int32_t field, const std::string& sirCombo);
    void OpenDataComboList(const std::string& sirCombo);
    void FillColumn(int32_t field, int32_t dataRows, const std::vector<char>& deleted);
    void ShowAppendedRow(int32_t row);

    // Writes one cell from a value by the column's format under `rule`, and the
    // identifier of a selection value to the column kind's store.
    void ShowCell(int32_t row, int32_t col, const automation::Variant& v, CellRule rule);
    void StoreId(const ColumnDef& column, int32_t dataRow, int32_t id);

    const ColumnDef& ColumnAt(int32_t col) const;
    ColumnDef& ColumnAt(int32_t col);
    int32_t DataRow() const { return grid_.Row() - grid_.FixedRows(); }
    int32_t RecordPosition() const { return grid_.Row() - grid_.FixedRows() + 1; }
    lintemor::ModelLinii& Source() const;

    // Edit start.
    CellEditor* EditorForColumn(int32_t col);
    void BeginCellEdit(int32_t k);  // k: the typed key, 32 for a double-click
    void SeedIdentifier(CellEditor& editor, const ColumnDef& column, int32_t dataRow);
    void PlaceEditor(CellEditor& editor);
    void MoveNext();
    automation::OleDate CellDate(const std::string& cell) const;
    static std::string KeyText(int32_t keyAscii);

    // Commit steps.
    void GiveRowRecord();                             // S1
    void WriteValue(const automation::Variant& v);    // S2
    void NumberRow();                                 // S3
    void RefreshDependent(CellRule rule);             // S4
    void FinishEdit(CellEditor& editor, bool clear);  // S5
    static void EmptyEditor(CellEditor& editor);      // Goleste of the editors that have it
    void ShowScrollBars();                            // S6
    void CommitTotal(int32_t col, double oldValue);
    void EvaluateFormulas(int32_t col);
    void RowCommand(bool del);

    GridHost& host_;
    GridEditors& editors_;
    GridView* view_;
    GridView noView_;
    GridLocale locale_;
    CellTexts texts_{locale_};
    FlexGridModel grid_;

    std::shared_ptr<lintemor::ModelLinii> bound_;
    std::vector<ColumnDef> columns_;
    int16_t comboCount_ = 0;
    IdStores ids_;
    std::shared_ptr<const DataComboList> dbList_;
    ListOpener listOpener_;
    CellEditor* activeEditor_ = nullptr;
    bool isBound_ = false;
    bool detached_ = false;
    // Edit states. No edit is open until an edit start places an editor (activeEditor_,
    // replaced at every key but Enter and every double-click); it is open until the
    // editor's focus loss or, for a selection, its Selecteaza commit. While one is open:
    // - comboEventsOn_, dbComboEventsOn_, checkEventsOn_: that editor's clicks commit; off
    //   only while the edit start seeds the editor, so that seeding commits nothing.
    // - editorChanged_: the value editor's value changed (its Change, or a typed opening
    //   key) since its last focus loss, which alone clears it and commits only when set.
    // - closingSelection_: the value editor is being hidden after a selection; its focus
    //   loss then commits nothing and does not move on.
    // - closingEditors_: a binding is hiding the editors (CloseEditors); no handler runs.
    // - replayKeys_: the opening key, typed into the editor once it has the focus.
    // - editorSelStart_, editorSelLength_: the caret the editor gets back on its focus.
    bool comboEventsOn_ = false, dbComboEventsOn_ = false, checkEventsOn_ = false;
    bool editorChanged_ = false;
    bool closingSelection_ = false;
    bool closingEditors_ = false;
    std::vector<int32_t> replayKeys_;
    int32_t editorSelStart_ = 0, editorSelLength_ = 0;
    bool permitRandNou_ = false, permitDelete_ = false, areTotal_ = false;
    int32_t menuTag_ = 0;
};

}  // namespace quillet
