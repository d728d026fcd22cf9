// DataComboBox: the grid's list-bound combo (the DataCombo editor of eDbCombo columns).
// Its list is a DataComboList: the first field is the bound value, the second the text
// shown. The text is typed with search as you type (DataComboAutoComplete); the bound
// text is the first field of the row whose text is shown. Owned by MyGrid; GUI thread.
#pragma once

#include <memory>
#include <string>

#include <QComboBox>

#include "controls/data_combo_editor.h"
#include "controls/grid/internal/data_combo_list.h"

namespace quillet {

class DataComboBox : public QComboBox, public DataComboEditor {
    Q_OBJECT

  public:
    explicit DataComboBox(QWidget* parent = nullptr);

    void SetList(std::shared_ptr<const DataComboList> list);
    const std::shared_ptr<const DataComboList>& List() const { return list_; }

    // The first field of the row shown, "" when the text matches no row.
    std::string BoundText();
    // Shows the row whose first field reads as `bound`; no row shows an empty text.
    void SetBoundText(const std::string& bound);

    // DataComboEditor.
    bool Locked() override { return false; }
    std::string Text() override;
    void SetText(const std::string& text) override;
    int32_t SelStart() override;
    void SetSelStart(int32_t start) override;
    int32_t SelLength() override;
    void SetSelLength(int32_t length) override;
    void SetSelText(const std::string& text) override;
    std::string ListField() override;

    // Search as you type for one typed key.
    void AutoComplete(int32_t& keyAscii, const std::string& previousText);

  private:
    std::shared_ptr<const DataComboList> list_;
};

}  // namespace quillet
