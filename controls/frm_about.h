// FrmAbout: the controls' about window, shown modally by every control's ShowAboutBox:
// the caption "Despre Control...", a sizable tool window centred on the screen, and two
// centred bold labels, "Autor:" and the author below it. Created and destroyed by the
// caller; GUI thread.
#pragma once

#include <QDialog>

namespace quillet {

class FrmAbout : public QDialog {
    Q_OBJECT

  public:
    explicit FrmAbout(QWidget* parent = nullptr);

    // Shows a new about window modally and destroys it when it closes.
    static void ShowModal(QWidget* parent);
};

}  // namespace quillet
