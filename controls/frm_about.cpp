#include "controls/frm_about.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "controls/platform/twips.h"

namespace quillet {

FrmAbout::FrmAbout(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint) {
    setObjectName("frmAbout");
    setWindowTitle("Despre Control...");
    resize(Twips::ToPixels(QSize(3135, 930)));
    QFont font("Arial");
    font.setPointSizeF(15.75);
    font.setBold(true);
    auto* layout = new QVBoxLayout(this);
    for (const char* text : {"Autor:", "Echipa Tarvelin"}) {
        auto* label = new QLabel(text, this);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void FrmAbout::ShowModal(QWidget* parent) {
    FrmAbout about(parent);
    about.exec();
}

}  // namespace quillet
