// IdStores: the identifiers behind the grid's item cells, one value per data row (the
// grid row minus its fixed rows): ComboIds, per row and combo index (-1 = no item);
// DbComboIds, the DataCombo's (-1 = no item); SelectieIds, the selection's (0 = none).
// A store exists once its first column is bound; any access outside a store, or to one
// that does not exist, raises 9 (subscript out of range) and changes nothing.
// Owned by the grid's controller; not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillet {

class IdStores {
  public:
    // Drops all three stores (the start of a binding).
    void Clear();

    int32_t GetComboRowId(int32_t row, int32_t comboIndex) const;
    void SetComboRowId(int32_t row, int32_t comboIndex, int32_t id);
    int32_t GetDbComboRowId(int32_t row) const;
    void SetDbComboRowId(int32_t row, int32_t id);
    int32_t GetSelectieId(int32_t row) const;
    void SetSelectieId(int32_t row, int32_t id);

    // ComboIds becomes rows 0..lastRow by combo indexes 0..comboIndex, keeping the
    // entries inside the new bounds; column comboIndex is -1 in every row.
    void ResizeComboIds(int32_t lastRow, int32_t comboIndex);
    // ComboIds rebuilt with `rows` rows and `combos` combo indexes (new entries 0), the
    // last row -1 in every combo index the old store had.
    void AddComboIdRow(int32_t rows, int32_t combos);
    // DbComboIds rebuilt with `rows` entries, the last one -1.
    void AddDbComboIdRow(int32_t rows);
    // Resizes keeping the entries (new ones 0); creates the store when missing.
    void ResizeDbComboIds(int32_t rows);
    void ResizeSelectieIds(int32_t rows);

    bool HasComboIds() const { return comboRows_ >= 0; }
    bool HasDbComboIds() const { return hasDbCombo_; }
    bool HasSelectieIds() const { return hasSelectie_; }
    int32_t ComboRows() const { return comboRows_ < 0 ? 0 : comboRows_; }
    int32_t ComboColumns() const { return comboCols_; }
    int32_t DbComboRows() const { return static_cast<int32_t>(dbCombo_.size()); }
    int32_t SelectieRows() const { return static_cast<int32_t>(selectie_.size()); }

  private:
    size_t ComboAt(int32_t row, int32_t comboIndex) const;

    std::vector<int32_t> combo_;  // row-major, comboCols_ per row
    int32_t comboRows_ = -1, comboCols_ = 0;
    std::vector<int32_t> dbCombo_, selectie_;
    bool hasDbCombo_ = false, hasSelectie_ = false;
};

}  // namespace quillet
