// MyGrid: the editable grid control bound to a row set. The front end hands it a
// ModelLinii through SursaDate, describes each field's column in the SetareSursa event,
// and edits cells in place with the library's editors; edited values go back through
// ModelLinii.SetData, and the grid keeps a totals row and formula columns. Design-time
// settings travel through ReadProperties/WriteProperties.
// Ownership: a QWidget owned by its parent; it co-owns the bound row set until the next
// binding or its end. Setters and methods raise AutomationError to their caller; errors
// inside the grid's own event handling go to HandlerError, never through Qt's event loop.
// GUI thread only.
// Qt's conventions: the properties are also Q_PROPERTYs; each event is also a Qt signal
// named after it with "Raised" (changeRaised for Change), emitted after its handlers with
// the values they left; answers travel through the events alone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "controls/enums.h"
#include "controls/grid/setare_sursa_args.h"
#include "controls/platform/property_bag.h"
#include "controls/signalled_event.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/event.h"
#include "platform/lintemor/model_linie.h"

class QAction;

namespace quillet {

class FlexGridView;
class FocusTracker;
class GridController;
class GridTableModel;
class GridWidgetEditors;

class MyGrid : public QWidget {
    Q_OBJECT
    // The properties, also for QObject::property and style sheets, in Qt's types. Each but
    // hWnd notifies its change.
    Q_PROPERTY(bool AreSursaDate READ AreSursaDate NOTIFY areSursaDateChanged)
    Q_PROPERTY(int32_t RandGrid READ RandGrid NOTIFY rowColChangeRaised)
    Q_PROPERTY(int32_t ColoanaGrid READ ColoanaGrid NOTIFY rowColChangeRaised)
    Q_PROPERTY(int32_t InregistrareaCurenta READ InregistrareaCurenta NOTIFY rowColChangeRaised)
    Q_PROPERTY(
        bool PermitRandNou READ PermitRandNou WRITE PermitRandNou NOTIFY permitRandNouChanged)
    Q_PROPERTY(bool PermitDelete READ PermitDelete WRITE PermitDelete NOTIFY permitDeleteChanged)
    Q_PROPERTY(bool AreTotal READ AreTotal WRITE SetAreTotalFromQt NOTIFY areTotalChanged)
    Q_PROPERTY(QString Titlu READ TitluForQt WRITE SetTitluFromQt NOTIFY titluChanged)
    Q_PROPERTY(QVariant hWnd READ HWndForQt)
    Q_PROPERTY(QFont Font READ Font WRITE Font NOTIFY fontChanged)
    Q_PROPERTY(QFont FixedFont READ FixedFont WRITE FixedFont NOTIFY fixedFontChanged)
    Q_PROPERTY(quillet::TypeValueHighLight HighLight READ HighLight WRITE SetHighLightFromQt NOTIFY
                   highLightChanged)
    Q_PROPERTY(quillet::TypeValueFocusRect FocusRect READ FocusRect WRITE SetFocusRectFromQt NOTIFY
                   focusRectChanged)
    Q_PROPERTY(quillet::TypeValueGridLines GridLinesFixed READ GridLinesFixed WRITE
                   SetGridLinesFixedFromQt NOTIFY gridLinesFixedChanged)
    Q_PROPERTY(quillet::TypeValueGridLines GridLines READ GridLines WRITE SetGridLinesFromQt NOTIFY
                   gridLinesChanged)
    Q_PROPERTY(quillet::TypeValueTextStyle TextStyleFixed READ TextStyleFixed WRITE
                   SetTextStyleFixedFromQt NOTIFY textStyleFixedChanged)
    Q_PROPERTY(quillet::TypeValueTextStyle TextStyle READ TextStyle WRITE SetTextStyleFromQt NOTIFY
                   textStyleChanged)

  public:
    static constexpr std::string_view kProgId = "Quillet.MyGrid";
    static constexpr std::string_view kClassId = "{B3C1F6A2-5D0E-4E8B-9A47-2C6D81F0E935}";

    explicit MyGrid(QWidget* parent = nullptr);
    ~MyGrid() override;

    // _MyGrid, in slot order.
    bool AreSursaDate() const;
    std::string InfoCelula(int32_t vRand, int32_t vCol) const;
    int32_t RandGrid() const;
    int32_t ColoanaGrid() const;
    int32_t InregistrareaCurenta() const;
    bool PermitRandNou() const;
    void PermitRandNou(bool value);
    bool PermitDelete() const;
    void PermitDelete(bool value);
    bool AreTotal() const;
    // On a bound grid the row set is bound again.
    void AreTotal(bool value);
    std::string Titlu() const;
    void Titlu(const std::string& value);
    // Informational: the native handle of the control's window.
    automation::Variant hWnd() const;
    QFont Font() const { return font_; }
    void Font(const QFont& font);
    QFont FixedFont() const { return fixedFont_; }
    void FixedFont(const QFont& font);
    // The display settings pass through to the grid; a value outside its enumeration
    // raises 380.
    TypeValueHighLight HighLight() const { return highLight_; }
    void HighLight(TypeValueHighLight value);
    TypeValueFocusRect FocusRect() const { return focusRect_; }
    void FocusRect(TypeValueFocusRect value);
    TypeValueGridLines GridLinesFixed() const { return gridLinesFixed_; }
    void GridLinesFixed(TypeValueGridLines value);
    TypeValueGridLines GridLines() const { return gridLines_; }
    void GridLines(TypeValueGridLines value);
    TypeValueTextStyle TextStyleFixed() const { return textStyleFixed_; }
    void TextStyleFixed(TypeValueTextStyle value);
    TypeValueTextStyle TextStyle() const { return textStyle_; }
    void TextStyle(TypeValueTextStyle value);
    // Binds the row set; raises with source "MyGrid-SursaDate".
    void SursaDate(std::shared_ptr<lintemor::ModelLinii> source);
    void RefreshLine(int32_t vLinie, int32_t vColoana);
    void ShowAboutBox();

    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // Events of __MyGrid, in order.
    // Once per field at binding; the handler answers in the arguments (see SetareSursaArgs).
    SignalledEvent<SetareSursaArgs&> SetareSursa;
    SignalledEvent<std::string&> SelectFromControlSelectie;        // vValoare
    SignalledEvent<std::string, std::string&> CautaAnalitic;       // vCont, vSirAnalitice
    SignalledEvent<std::string, bool&> PermitDeleteFromToolbar;    // vCheie, vPermitDelete
    SignalledEvent<std::string, bool&> PermitUndeleteFromToolbar;  // vCheie, vPermitUndelete
    SignalledEvent<std::string, std::string&> SelectFromMenu;      // vCheie, vElement
    SignalledEvent<> RowColChange;
    SignalledEvent<> DblClick;
    // The container's notice that a property changed, under the property's name.
    SignalledEvent<std::string> PropertyChanged;
    // An error raised inside the grid's handling of the user's input.
    SignalledEvent<automation::AutomationError> HandlerError;

    // The parts a host may style or place.
    QLabel* TitleLabel() const { return lblTitlu_; }
    QMenu* RowMenu() const { return mnuComenzi_; }

    // In a layout the grid shows its title and a few rows, as Qt's item views do; at the
    // least its title and the table's scroll bars.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    // Each event again as a Qt signal, emitted after its handlers with the values they
    // left; answers go through the events only.
    void setareSursaRaised(const quillet::SetareSursaArgs& args);
    void selectFromControlSelectieRaised(const QString& vValoare);
    void cautaAnaliticRaised(const QString& vCont, const QString& vSirAnalitice);
    void permitDeleteFromToolbarRaised(const QString& vCheie, bool vPermitDelete);
    void permitUndeleteFromToolbarRaised(const QString& vCheie, bool vPermitUndelete);
    void selectFromMenuRaised(const QString& vCheie, const QString& vElement);
    void rowColChangeRaised();
    void dblClickRaised();
    // The container's notice of a changed property, and a failure of the control's own
    // event handling.
    void propertyChangedRaised(const QString& name);
    void handlerErrorRaised(int number, const QString& description, const QString& source);
    // The properties' NOTIFY signals, with the new value, when their setter ran (the
    // current cell's through rowColChangeRaised); areSursaDateChanged after each binding.
    void areSursaDateChanged(bool value);
    void permitRandNouChanged(bool value);
    void permitDeleteChanged(bool value);
    void areTotalChanged(bool value);
    void titluChanged(const QString& value);
    void fontChanged(const QFont& value);
    void fixedFontChanged(const QFont& value);
    void highLightChanged(quillet::TypeValueHighLight value);
    void focusRectChanged(quillet::TypeValueFocusRect value);
    void gridLinesFixedChanged(quillet::TypeValueGridLines value);
    void gridLinesChanged(quillet::TypeValueGridLines value);
    void textStyleFixedChanged(quillet::TypeValueTextStyle value);
    void textStyleChanged(quillet::TypeValueTextStyle value);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // Tab (and Enter, which acts as Tab) in an in-cell editor goes back to the grid, which
    // commits the edit and moves to the next cell: the focus never leaves the control for it.
    bool focusNextPrevChild(bool next) override;

  private:
    // The library's parts behind the control, for its tests (grid_test_support.h).
    friend struct MyGridTestAccess;
    GridController& Controller() { return *controller_; }
    FlexGridView* Grid() const { return fg_; }
    GridWidgetEditors& Editors() { return *editors_; }

    // Each event's Qt signal follows its handlers.
    void WireSignals();
    // The Qt properties in Qt's types. A display setting written through Qt outside its
    // enumeration, or a binding again for AreTotal that fails, goes to HandlerError
    // (WriteFromQt).
    QString TitluForQt() const { return QString::fromStdString(Titlu()); }
    void SetTitluFromQt(const QString& value) { Titlu(value.toStdString()); }
    void SetAreTotalFromQt(bool value);
    void SetHighLightFromQt(TypeValueHighLight value);
    void SetFocusRectFromQt(TypeValueFocusRect value);
    void SetGridLinesFixedFromQt(TypeValueGridLines value);
    void SetGridLinesFromQt(TypeValueGridLines value);
    void SetTextStyleFixedFromQt(TypeValueTextStyle value);
    void SetTextStyleFromQt(TypeValueTextStyle value);
    QVariant HWndForQt() const;
    // The front end and the screen as the controller sees them.
    class Bridge;

    void Layout();
    // The height of the title above the table (which covers its bottom edge).
    int TitleShown() const;
    void ApplyGridLines();
    void Notify(const char* property) { PropertyChanged.Raise(property); }
    void ApplyHighLight();

    QLabel* lblTitlu_;
    FlexGridView* fg_;
    QMenu* mnuComenzi_;
    QAction* mnuSelect_;
    QAction* mnuDelete_;
    QAction* mnuUnDelete_;
    std::unique_ptr<Bridge> bridge_;
    std::unique_ptr<GridWidgetEditors> editors_;
    std::unique_ptr<GridController> controller_;
    std::unique_ptr<GridTableModel> model_;
    FocusTracker* focus_ = nullptr;
    QFont font_, fixedFont_, ambientFont_;
    TypeValueHighLight highLight_ = flexHighlightNever;
    TypeValueFocusRect focusRect_ = flexFocusNone;
    TypeValueGridLines gridLinesFixed_ = flexGridFlat;
    TypeValueGridLines gridLines_ = flexGridFlat;
    TypeValueTextStyle textStyleFixed_ = flexTextFlat;
    TypeValueTextStyle textStyle_ = flexTextFlat;
};

}  // namespace quillet
