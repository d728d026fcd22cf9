/*
 * Adapts the grid's DataComboList to an editable Qt combo and to the DataComboEditor interface
 * that the shared search-as-you-type routine drives. SetList fills the items from each row's
 * second field. BoundText and SetBoundText map between that shown text and a row's first field by
 * linear search, so with duplicate rows the first match wins. ListRows lends the same list to that
 * search by 1-based record number and field name.
 */
#include "controls/grid/internal/data_combo_box.h"

#include <QLineEdit>

#include "controls/data_combo_rows.h"
#include "controls/global.h"
#include "platform/ado/provider_error.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"

namespace quillet {
namespace {

// The list as the search reaches it: rows by number, fields by name.
class ListRows : public DataComboRows {
  public:
    explicit ListRows(const DataComboList* list) : list_(list) {}
    // A null list counts as empty.
    int32_t RecordCount() override { return list_ ? static_cast<int32_t>(list_->rows.size()) : 0; }
    // Records are numbered from 1, and vector::at throws on a number outside the rows. Field names
    // are matched with EqualsText.
    automation::Variant FieldValue(int32_t record, const std::string& field) override {
        for (size_t i = 0; i < list_->fields.size(); ++i)
            if (automation::EqualsText(list_->fields[i], field))
                return list_->rows.at(static_cast<size_t>(record - 1)).at(i);
        // A field name that the list lacks raises item-not-found.
        automation::RaiseError(ado::errors::kItemNotFound,
                               "Item cannot be found in the collection");
    }

  private:
    const DataComboList* list_;
};

std::string TextOf(const automation::Variant& v) {
    return v.IsNull() ? std::string() : v.ToString();
}

}  // namespace

DataComboBox::DataComboBox(QWidget* parent) : QComboBox(parent) {
    // NoInsert keeps typed text from being added as an item. With no completer, matching is left
    // to AutoComplete alone.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
}

void DataComboBox::SetList(std::shared_ptr<const DataComboList> list) {
    list_ = std::move(list);
    // Signals stay blocked while the items are rebuilt, so no change notifications fire during the
    // refill.
    const QSignalBlocker block(this);
    clear();
    if (!list_) return;
    for (const auto& row : list_->rows)
        addItem(QString::fromStdString(row.size() > 1 ? TextOf(row[1]) : std::string()));
    setCurrentIndex(-1);
    setEditText({});
}

std::string DataComboBox::BoundText() {
    if (!list_) return {};
    const std::string text = Text();
    for (const auto& row : list_->rows)
        if (row.size() > 1 && TextOf(row[1]) == text) return TextOf(row[0]);
    return {};
}

void DataComboBox::SetBoundText(const std::string& bound) {
    const QSignalBlocker block(this);
    if (list_) {
        for (size_t i = 0; i < list_->rows.size(); ++i) {
            const auto& row = list_->rows[i];
            if (!row.empty() && TextOf(row[0]) == bound) {
                setCurrentIndex(static_cast<int>(i));
                return;
            }
        }
    }
    // An unmatched bound value leaves no item chosen and an empty edit text.
    setCurrentIndex(-1);
    setEditText({});
}

std::string DataComboBox::Text() {
    return currentText().toStdString();
}

void DataComboBox::SetText(const std::string& text) {
    const QSignalBlocker block(this);
    setEditText(QString::fromStdString(text));
}

int32_t DataComboBox::SelStart() {
    QLineEdit* e = lineEdit();
    // With a selection this is where it starts, otherwise the cursor position.
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void DataComboBox::SetSelStart(int32_t start) {
    lineEdit()->setCursorPosition(
        std::clamp<int32_t>(start, 0, static_cast<int32_t>(lineEdit()->text().size())));
}

int32_t DataComboBox::SelLength() {
    return static_cast<int32_t>(lineEdit()->selectedText().size());
}

void DataComboBox::SetSelLength(int32_t length) {
    QLineEdit* e = lineEdit();
    const int start = e->cursorPosition();
    // The selection runs from the current cursor, so SetSelStart must come first. Example: text
    // "Paris", start 2, length 10 is clamped to 3 and selects "ris".
    const int len = std::clamp<int>(length, 0, static_cast<int>(e->text().size()) - start);
    e->setSelection(start, len);
}

void DataComboBox::SetSelText(const std::string& text) {
    // QLineEdit::insert replaces any selected text.
    lineEdit()->insert(QString::fromStdString(text));
}

std::string DataComboBox::ListField() {
    return list_ && list_->fields.size() > 1 ? list_->fields[1] : std::string();
}

void DataComboBox::AutoComplete(int32_t& keyAscii, const std::string& previousText) {
    int16_t key = static_cast<int16_t>(keyAscii);
    std::string previous = previousText;
    ListRows rows(list_.get());
    // The key is narrowed to 16 bits for the shared routine, and the possibly changed or zeroed
    // key is copied back.
    DataComboAutoComplete(key, *this, rows, previous);
    keyAscii = key;
}

}  // namespace quillet
