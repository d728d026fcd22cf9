// GridHost: the front end as the grid's controller sees it: the grid's events, each
// raised synchronously with by-reference answers, and the one place where a failure of
// a handler (a key, a click, an editor's focus loss) is reported, since no exception may
// leave an event handler of the widget world. MyGrid implements it by raising its public
// events; tests implement it to answer and to record. Every member has a default that
// answers nothing. Called on the grid's thread.
#pragma once

#include <cstdint>
#include <string>

#include "controls/grid/setare_sursa_args.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/variant.h"

namespace quillet {

class GridHost {
  public:
    virtual ~GridHost() = default;

    virtual void SetareSursa(SetareSursaArgs& /*args*/) {}
    virtual void SelectFromControlSelectie(std::string& /*vValoare*/) {}
    virtual void CautaAnalitic(const std::string& /*vCont*/, std::string& /*vSirAnalitice*/) {}
    virtual void PermitDeleteFromToolbar(const std::string& /*vCheie*/, bool& /*vPermitDelete*/) {}
    virtual void PermitUndeleteFromToolbar(const std::string& /*vCheie*/,
                                           bool& /*vPermitUndelete*/) {}
    virtual void SelectFromMenu(const std::string& /*vCheie*/, std::string& /*vElement*/) {}
    virtual void RowColChange() {}
    virtual void DblClick() {}

    // A handler of the grid failed; the grid stays as far as the failed step left it.
    virtual void ReportError(const automation::AutomationError& /*error*/) {}
};

}  // namespace quillet
