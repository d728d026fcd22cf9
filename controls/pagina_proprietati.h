// PaginaProprietati: the property page of the typed value editor, first of its pages
// before the standard font and colour pages. A developer chooses there the value type,
// the text alignment, the number of decimals and an initial value of the type. The page
// works on the first of the selected editors: SelectionChanged loads it into the page,
// ApplyChanges writes the page into it. Changes the user makes after loading mark the page
// changed (the design environment's Apply). Its number and date boxes are typed as the
// editor's own are: the locale's decimal separator or "."; a date as digits or with any
// separators. A QWidget owned by its parent; GUI thread. Errors of the editor's setters
// reach the caller of ApplyChanges.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QWidget>

#include "controls/date_field.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/event.h"

namespace quillet {

class ControlPersonal;
class LineEdit;

class PaginaProprietati : public QWidget {
    Q_OBJECT

  public:
    static constexpr std::string_view kClassId = "{1581995C-091F-4354-B2B9-C9FD2AA434E6}";

    explicit PaginaProprietati(QWidget* parent = nullptr);

    // The selection changed: the first editor selected is loaded into the page.
    void SelectionChanged(const std::vector<ControlPersonal*>& selected);
    // Writes the page into the first editor selected: decimals, alignment, then the type
    // and the value of the type.
    void ApplyChanges();

    bool Changed() const { return changed_; }
    void Changed(bool changed);
    // Raised when the page becomes changed.
    automation::Event<> PageChanged;
    // An error raised inside the page's handling of the user's input.
    automation::Event<automation::AutomationError> HandlerError;

    // The page's parts stand where its design put them, each box clear of its label at the
    // platform font (the frames and the page grow when a label is wider than the design's
    // place for it): a layout gives the page that whole size.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The page's controls, by their names.
    QRadioButton* optTip(int index) const { return optTip_.at(index); }
    QRadioButton* optTipAliniere(int index) const { return optTipAliniere_.at(index); }
    QGroupBox* frNumar() const { return frNumar_; }
    QGroupBox* frText() const { return frText_; }
    QGroupBox* frData() const { return frData_; }
    QLineEdit* txtScala() const { return txtScala_; }
    QScrollBar* scrlScala() const { return scrlScala_; }
    QLineEdit* txtValoareNumar() const;
    QLineEdit* txtValoareText() const;
    DateField* dtpValoareData() const { return dtpValoareData_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ChooseType(int index);
    void ScaleMoved(int value);
    bool NumberKey(QKeyEvent* event);
    void NumberFocusIn();
    void NumberFocusOut();
    void MarkChanged() { Changed(true); }
    void MarkChangedIfLoaded() {
        if (loaded_) MarkChanged();
    }
    double NumberBoxValue() const;

    std::vector<ControlPersonal*> selected_;
    bool loaded_ = false;
    bool changed_ = false;
    bool retyping_ = false;
    QString lastNumberText_;
    QSize size_;

    QGroupBox* frTip_;
    QGroupBox* frAliniere_;
    QGroupBox* frNumar_;
    QGroupBox* frText_;
    QGroupBox* frData_;
    std::array<QRadioButton*, 4> optTip_{};
    std::array<QRadioButton*, 3> optTipAliniere_{};
    QLineEdit* txtScala_;
    QScrollBar* scrlScala_;
    LineEdit* txtValoareNumar_;
    LineEdit* txtValoareText_;
    DateField* dtpValoareData_;
};

}  // namespace quillet
