// The entry point through which com::CreateObject creates the class of libsorvadin.so.
#include <memory>

#include "cipher/criptare_informatii.h"
#include "platform/automation/strings.h"
#include "platform/com/class_factory.h"

extern "C" TARVELIN_EXPORT bool TarvelinCreateInstance(const char* clsid,
                                                       std::shared_ptr<automation::Object>* out) {
    // Class identifiers are GUIDs: their hexadecimal digits may come in either case.
    if (!clsid || !out || !automation::EqualsText(clsid, sorvadin::CriptareInformatii::kClassId))
        return false;
    *out = std::make_shared<sorvadin::CriptareInformatii>();
    return true;
}
