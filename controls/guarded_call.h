// GuardedCall: runs the work of a widget event handler so that no exception crosses Qt's
// event loop: an error that a control's own handling or a host's event handler raises goes
// to the control's HandlerError event instead, number, description and source intact.
// GUI thread.
#pragma once

#include <exception>

#include "platform/automation/automation_error.h"
#include "platform/automation/event.h"

namespace quillet {

// `sink` is the control's HandlerError event (an automation::Event of AutomationError, or
// a SignalledEvent of it).
template <class Sink, class F>
void GuardedCall(const Sink& sink, F&& work) {
    try {
        try {
            work();
        } catch (const automation::AutomationError& e) {
            sink.Raise(e);
        } catch (const std::exception& e) {
            sink.Raise(automation::AutomationError(automation::errors::kBusiness, e.what()));
        }
    } catch (...) {
        // A failing HandlerError subscriber has nowhere further to go.
    }
}

}  // namespace quillet
