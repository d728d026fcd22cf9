#include "controls/analytic_levels.h"

#include <algorithm>

#include "platform/automation/strings.h"

namespace quillet {

using automation::InStr;
using automation::Left;
using automation::Len;
using automation::Mid;

namespace {

int32_t AnalyticLevel(std::string_view text) {
    return static_cast<int32_t>(std::count(text.begin(), text.end(), '.'));
}

// The 1-based position of the last "." of a text, 0 when it holds none.
int32_t LastDot(const std::string& text) {
    int32_t last = 0;
    for (int32_t at = InStr(text, "."); at != 0; at = InStr(at + 1, text, ".")) last = at;
    return last;
}

}  // namespace

int32_t AnalyticLevels::Level(std::string_view text) {
    return AnalyticLevel(text);
}

std::vector<AnalyticItem> AnalyticLevels::ParseList(std::string_view list) {
    std::vector<AnalyticItem> items;
    auto groups = automation::Split(list, "|");
    if (!groups.empty()) groups.pop_back();  // what follows the last "|"
    for (const auto& group : groups) {
        const auto parts = automation::Split(group, "&");
        AnalyticItem item{parts.empty() ? std::string() : parts[0],
                          parts.size() > 1 ? parts[1] : std::string()};
        const bool seen = std::any_of(items.begin(), items.end(),
                                      [&](const AnalyticItem& i) { return i.code == item.code; });
        if (!seen) items.push_back(std::move(item));
    }
    return items;
}

void AnalyticLevels::Load(const std::string& answer) {
    lists_ = automation::Split(answer, "$");
    chosen_.assign(lists_.size(), std::string());
}

void AnalyticLevels::Drop() {
    lists_.clear();
    chosen_.clear();
}

void AnalyticLevels::Choose(int32_t level, const std::string& code) {
    if (level >= 1 && level <= Count()) chosen_[level - 1] = code;
}

void AnalyticLevels::ChooseFromText(const std::string& text) {
    const int32_t dot = InStr(text, ".");
    if (dot == 0) return;
    const auto codes = automation::Split(Mid(text, dot + 1), ".");
    for (size_t i = 0; i < codes.size() && i < chosen_.size(); ++i) chosen_[i] = codes[i];
}

AnalyticLevels::Pick AnalyticLevels::Replace(const std::string& text, int32_t caret,
                                             const std::string& code) {
    const int32_t p = LastDot(Left(text, caret));
    const int32_t next = InStr(p + 1, text, ".");
    const std::string rest = next == 0 ? std::string() : Mid(text, next);
    return Pick{Left(text, p) + code + rest, std::min(caret, p + Len(code))};
}

int AnalyticLevels::ListLeft(const std::string& text, int32_t caret, bool appendAtEnd, int margin,
                             const std::function<int(const std::string&)>& width) {
    if (caret >= Len(text) && appendAtEnd) return width(text) + margin;
    const std::string before = Left(text, caret);
    const int32_t last = LastDot(before);
    if (last == 0) return width(before) + margin;
    return width(Left(before, last - 1));
}

}  // namespace quillet
