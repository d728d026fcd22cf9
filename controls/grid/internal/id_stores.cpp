/*
 * Keeps three integer stores of identifiers indexed by row: a row-major grid of combo ids, and two
 * flat lists for the DataCombo and the selection. Every access and resize goes through a bounds
 * check that raises subscript out of range before anything is written, so a failed call leaves the
 * stores as they were. The combo store is marked absent by a negative row count, and the other two
 * by their own flags. The combo store exists only after ResizeComboIds, and the DataCombo store
 * only after ResizeDbComboIds, before any Add…Row call on it.
 */
#include "controls/grid/internal/id_stores.h"

#include <algorithm>

#include "platform/automation/automation_error.h"

namespace quillet {
namespace {

[[noreturn]] void OutOfRange() {
    automation::RaiseError(automation::errors::kSubscriptOutOfRange);
}

// One check covers a missing store and a row outside 0..size-1, so the returned reference is
// always inside the vector.
int32_t& Entry(std::vector<int32_t>& v, bool exists, int32_t row) {
    if (!exists || row < 0 || row >= static_cast<int32_t>(v.size())) OutOfRange();
    return v[static_cast<size_t>(row)];
}

}  // namespace

void IdStores::Clear() {
    combo_.clear();
    comboRows_ = -1;
    comboCols_ = 0;
    dbCombo_.clear();
    selectie_.clear();
    hasDbCombo_ = hasSelectie_ = false;
}

// comboRows_ < 0 also rejects a store that was never created. Row-major index: row 2, combo 1 with
// 3 combo columns gives 2*3+1 = 7.
size_t IdStores::ComboAt(int32_t row, int32_t comboIndex) const {
    if (comboRows_ < 0 || row < 0 || row >= comboRows_ || comboIndex < 0 ||
        comboIndex >= comboCols_)
        OutOfRange();
    return static_cast<size_t>(row) * comboCols_ + comboIndex;
}

int32_t IdStores::GetComboRowId(int32_t row, int32_t comboIndex) const {
    return combo_[ComboAt(row, comboIndex)];
}

void IdStores::SetComboRowId(int32_t row, int32_t comboIndex, int32_t id) {
    combo_[ComboAt(row, comboIndex)] = id;
}

int32_t IdStores::GetDbComboRowId(int32_t row) const {
    // The const_cast only lets the shared checker be reused; this path reads and never writes.
    return Entry(const_cast<std::vector<int32_t>&>(dbCombo_), hasDbCombo_, row);
}

void IdStores::SetDbComboRowId(int32_t row, int32_t id) {
    Entry(dbCombo_, hasDbCombo_, row) = id;
}

int32_t IdStores::GetSelectieId(int32_t row) const {
    return Entry(const_cast<std::vector<int32_t>&>(selectie_), hasSelectie_, row);
}

void IdStores::SetSelectieId(int32_t row, int32_t id) {
    Entry(selectie_, hasSelectie_, row) = id;
}

void IdStores::ResizeComboIds(int32_t lastRow, int32_t comboIndex) {
    if (lastRow < 0 || comboIndex < 0) OutOfRange();
    const int32_t rows = lastRow + 1, cols = comboIndex + 1;
    std::vector<int32_t> next(static_cast<size_t>(rows) * cols, 0);
    // ComboRows() is 0 when no store exists, so a first resize copies nothing and starts from
    // zeros.
    for (int32_t r = 0; r < std::min(rows, ComboRows()); ++r)
        for (int32_t c = 0; c < std::min(cols, comboCols_); ++c)
            next[static_cast<size_t>(r) * cols + c] =
                combo_[static_cast<size_t>(r) * comboCols_ + c];
    // Runs after the copy, so column comboIndex ends at -1 even where an old entry was kept.
    // Example: a 2x1 store resized with (2, 1) becomes 3x2; column 0 keeps rows 0-1, row 2 gets 0,
    // and column 1 is -1 throughout.
    for (int32_t r = 0; r < rows; ++r) next[static_cast<size_t>(r) * cols + comboIndex] = -1;
    combo_ = std::move(next);
    comboRows_ = rows;
    comboCols_ = cols;
}

void IdStores::AddComboIdRow(int32_t rows, int32_t combos) {
    if (comboRows_ < 0 || rows < 1 || combos < 0) OutOfRange();
    std::vector<int32_t> next(static_cast<size_t>(rows) * combos, 0);
    const int32_t keepCols = std::min(combos, comboCols_);
    for (int32_t c = 0; c < keepCols; ++c) {
        for (int32_t r = 0; r < std::min(rows, comboRows_); ++r)
            next[static_cast<size_t>(r) * combos + c] =
                combo_[static_cast<size_t>(r) * comboCols_ + c];
        // Only the kept columns get -1 in the last row; columns beyond the old width stay 0.
        next[static_cast<size_t>(rows - 1) * combos + c] = -1;
    }
    combo_ = std::move(next);
    comboRows_ = rows;
    comboCols_ = combos;
}

void IdStores::AddDbComboIdRow(int32_t rows) {
    if (!hasDbCombo_ || rows < 1) OutOfRange();
    dbCombo_.resize(static_cast<size_t>(rows), 0);
    // rows ≥ 1 was checked, so back() always exists.
    dbCombo_.back() = -1;
}

void IdStores::ResizeDbComboIds(int32_t rows) {
    if (rows < 0) OutOfRange();
    dbCombo_.resize(static_cast<size_t>(rows), 0);
    hasDbCombo_ = true;
}

void IdStores::ResizeSelectieIds(int32_t rows) {
    if (rows < 0) OutOfRange();
    selectie_.resize(static_cast<size_t>(rows), 0);
    hasSelectie_ = true;
}

}  // namespace quillet
