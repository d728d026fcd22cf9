#include "controls/date_typing.h"

#include <algorithm>

#include "controls/date_field.h"
#include "platform/automation/strings.h"

namespace quillet {

using automation::Left;
using automation::Len;

namespace {

// Where each part of "dd/MM/yyyy HH:mm" starts in the buffer.
constexpr int32_t kPartStart[] = {0, 2, 4, 8, 10};

}  // namespace

void DateTyping::FocusIn() {
    typing_ = true;
    buffer_.clear();
}

void DateTyping::End(bool withMinutes) {
    StartAt(kPartStart[withMinutes ? DateField::kMinute : DateField::kYear]);
}

void DateTyping::StartAt(int32_t start) {
    const int32_t n = Len(buffer_);
    buffer_ = n < start ? buffer_ + std::string(start - n, 'X') : Left(buffer_, start);
}

void DateTyping::Align(int part, bool withMinutes) {
    // Before the first part is active the day is typed; the last part takes whatever
    // follows its start.
    part = std::max<int>(part, DateField::kDay);
    const int last = withMinutes ? DateField::kMinute : DateField::kYear;
    const int32_t n = Len(buffer_);
    if (n < kPartStart[part] || (part < last && n >= kPartStart[part + 1]))
        StartAt(kPartStart[part]);
}

DateTyping::Effect DateTyping::Typed(char32_t character, const DateField& field, bool withMinutes) {
    if (character == U'\b') return {false, false, true};
    if (character < U' ') return {false, false};
    Align(field.ActivePart(), withMinutes);
    if (character < U'0' || character > U'9') {
        // A separator ends the part under way as its last digit would, by a Right arrow that
        // fills the part up (while typing, so also after a Left arrow). At a part's end, or
        // before anything is typed, there is no part to end.
        const int32_t n = Len(buffer_);
        const bool underWay = n != 0 && n != 2 && n != 4 && n != 8 && n != 10;
        if (underWay) typing_ = true;
        return {false, underWay};
    }
    automation::AppendUtf8(buffer_, character);
    typing_ = true;
    const int32_t n = Len(buffer_);
    return {true, n == 2 || n == 4 || n == 10 || (n == 8 && withMinutes), false,
            static_cast<int>(character - U'0')};
}

void DateTyping::Apply(const Effect& effect, DateField& field, bool reached) {
    if (effect.takeBack) {
        if (reached && TakeBack()) field.TakeBack();
        return;
    }
    if (effect.toField) {
        if (reached)
            field.TypeDigit(effect.digit);
        else
            field.SkipDigit();
    }
    // Where the part ends the field moves on now, as the Right arrow would: keys already
    // waiting behind this one go to the next part.
    if (effect.moveOn && RightArrow() != Arrow::Cancel) field.NextPart();
}

bool DateTyping::TakeBack() {
    while (!buffer_.empty() && buffer_.back() == 'X') buffer_.pop_back();
    if (buffer_.empty()) return false;
    buffer_.pop_back();
    // The part the digit went into is being typed again.
    typing_ = true;
    return true;
}

DateTyping::Arrow DateTyping::LeftArrow(bool withMinutes) {
    buffer_ = automation::Replace(buffer_, "X", "");
    const int32_t n = Len(buffer_);
    // Back to the start of the previous part; the field itself moves there.
    if (n >= 10) {
        buffer_ = Left(buffer_, 8);
    } else if (n >= 8) {
        buffer_ = Left(buffer_, withMinutes ? 4 : 2);
    } else if (n >= 4) {
        buffer_ = Left(buffer_, 2);
    } else if (n >= 2) {
        buffer_.clear();
    } else {
        return Arrow::PassAndRaise;
    }
    return Arrow::PassSilently;
}

DateTyping::Arrow DateTyping::RightArrow() {
    if (!typing_) return Arrow::Cancel;
    const int32_t n = Len(buffer_);
    if (n == 0) return Arrow::PassSilently;
    if (n > 10) return Arrow::PassAndRaise;
    // Skipping the rest of a part: its positions count as typed.
    const int32_t end = n <= 2 ? 2 : n <= 4 ? 4 : n <= 8 ? 8 : 10;
    buffer_ += std::string(end - n, 'X');
    typing_ = false;
    return Arrow::PassSilently;
}

}  // namespace quillet
