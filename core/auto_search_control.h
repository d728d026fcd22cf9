// AutoSearchControl: what Connection::Auto_Search needs of the front end's combo box:
// its lock, its text, its selection and the name of the list field. The front end wraps
// its control in an object implementing this interface. Positions and lengths count
// characters; SelStart counts from 0. Used on the front end's thread.
#pragma once

#include <cstdint>
#include <string>

namespace tarvelin {

class AutoSearchControl {
  public:
    virtual ~AutoSearchControl() = default;
    virtual bool Locked() const = 0;
    virtual std::string Text() const = 0;
    virtual void Text(const std::string& value) = 0;
    virtual int32_t SelStart() const = 0;
    virtual void SelStart(int32_t value) = 0;
    virtual int32_t SelLength() const = 0;
    virtual void SelLength(int32_t value) = 0;
    // Replaces the selection by `value`, the caret after it.
    virtual void SelText(const std::string& value) = 0;
    // The recordset field whose values form the list.
    virtual std::string ListField() const = 0;
};

}  // namespace tarvelin
