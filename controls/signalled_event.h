// SignalledEvent<Args...>: a control's event as an automation::Event (handlers that may
// answer through reference arguments) that, once its handlers have run, hands the
// arguments as they left them to one follow-up: the control's Qt signal for the same
// event, for notification (QSignalSpy, queued connections). A handler may destroy the
// control: the follow-up is kept alive for the call and checks its control itself.
// Raised on the control's thread (the GUI thread). SignalCommonEvents wires the two events
// every control has.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QPointer>
#include <QString>

#include "controls/qt_properties.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/event.h"

namespace quillet {

template <class... Args>
class SignalledEvent : public automation::Event<Args...> {
  public:
    // The follow-up, set once by the control.
    void Then(std::function<void(Args...)> follow) {
        follow_ = std::make_shared<std::function<void(Args...)>>(std::move(follow));
    }
    void Raise(Args... args) const {
        const auto follow = follow_;
        automation::Event<Args...>::Raise(args...);
        if (follow) (*follow)(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

  private:
    std::shared_ptr<std::function<void(Args...)>> follow_;
};

}  // namespace quillet

namespace quillet {

// The two events every control has, PropertyChanged and HandlerError, followed by their
// signals propertyChangedRaised and handlerErrorRaised; a changed property's NOTIFY signal
// follows its PropertyChanged.
template <class Control>
void SignalCommonEvents(Control& control) {
    const QPointer<Control> self(&control);
    control.PropertyChanged.Then([self](std::string name) {
        if (!self) return;
        emit self->propertyChangedRaised(QString::fromStdString(name));
        if (self) EmitNotifySignal(*self, name.c_str());
    });
    control.HandlerError.Then([self](automation::AutomationError e) {
        if (self)
            emit self->handlerErrorRaised(e.Number(), QString::fromStdString(e.Description()),
                                          QString::fromStdString(e.Source()));
    });
}

}  // namespace quillet
