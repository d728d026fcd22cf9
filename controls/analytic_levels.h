// AnalyticLevels: the analytic levels of an account code in the code picker ControlCont,
// without the widget. An account code is a synthetic part followed by analytic codes, each
// after a ".", as in 401.2.10; the level of a text is its number of "." characters. The
// host answers the picker's CautaAnalitic with the lists of all levels joined by "$"; each
// list holds groups "code&name|". This keeps those lists and the code chosen at each
// level, and computes a pick that replaces the code of a level and where the list opens.
// Owned by one ControlCont; GUI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct AnalyticItem {
    std::string code;
    std::string name;
};

class AnalyticLevels {
  public:
    // The number of "." characters in a text.
    static int32_t Level(std::string_view text);
    // The items of one level's list: of each group closed by "|", the part before the first
    // "&" (the code) and the part up to a second "&" (the name); a group without "&" is a
    // code without name; the text after the last "|" is ignored; a repeated code keeps its
    // first item.
    static std::vector<AnalyticItem> ParseList(std::string_view list);

    // Keeps the host's answer: one list per level, level 1 first, no chosen codes. An empty
    // answer loads no levels.
    void Load(const std::string& answer);
    void Drop();
    int32_t Count() const { return static_cast<int32_t>(lists_.size()); }
    // The list of a level (1 to Count()).
    const std::string& List(int32_t level) const { return lists_.at(level - 1); }
    const std::string& Chosen(int32_t level) const { return chosen_.at(level - 1); }
    void Choose(int32_t level, const std::string& code);
    // The codes of a text (after its first ".", split at "."), one per level, as far as both go.
    void ChooseFromText(const std::string& text);

    // The text after picking `code` for the level of the text before `caret`: exactly the
    // code between that level's "." and the next "." (or the end) is replaced, and the caret
    // stays in the new code.
    struct Pick {
        std::string text;
        int32_t caret;
    };
    static Pick Replace(const std::string& text, int32_t caret, const std::string& code);

    // Where a level's list opens, in the units of `width` (the drawn width of a text), with
    // `margin` added after a text: after the whole text when appending at the caret at its
    // end; else after the text before the caret when that holds no "."; else under the last
    // "." before the caret, which opens the code being replaced.
    static int ListLeft(const std::string& text, int32_t caret, bool appendAtEnd, int margin,
                        const std::function<int(const std::string&)>& width);

  private:
    std::vector<std::string> lists_;   // AnalyticLists
    std::vector<std::string> chosen_;  // ChosenAnalytics
};

}  // namespace quillet
