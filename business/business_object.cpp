#include "business/business_object.h"

#include <utility>

namespace tarvelin {

BusinessObject::BusinessObject() {
    ReplaceErrors(std::make_shared<BrokenRules>());
}

BusinessObject::~BusinessObject() = default;

bool BusinessObject::IsValid() const {
    return !rules_ || rules_->Count() == 0;
}

void BusinessObject::Delete() {
    SetIsDeleted(true);
}

void BusinessObject::UnDelete() {
    SetIsDeleted(false);
}

std::string BusinessObject::GetFieldName(int32_t field) {
    if (field < 1 || field > ControlCount()) return {};
    return std::string(ControlName(field - 1));
}

int32_t BusinessObject::GetFieldCount() {
    return ControlCount();
}

void BusinessObject::Delete(int32_t) {
    Delete();
}

void BusinessObject::UnDelete(int32_t) {
    UnDelete();
}

void BusinessObject::SetIsDeleted(bool value, bool bNotRaiseDirty) {
    flags_.isDeleted = value;
    if (!bNotRaiseDirty) MarkDirty();
}

void BusinessObject::ReplaceErrors(std::shared_ptr<BrokenRules> rules) {
    onBroken_.Reset();
    onNoBroken_.Reset();
    rules_ = std::move(rules);
    if (!rules_) return;
    onBroken_ = rules_->BrokenRule.Connect([this] { Valid.Raise(false); });
    onNoBroken_ = rules_->NoBrokenRules.Connect([this] { Valid.Raise(true); });
}

void BusinessObject::RuleBroken(std::string_view rule, bool broken) {
    if (rules_) rules_->RuleBroken(std::string(rule), broken);
}

}  // namespace tarvelin
