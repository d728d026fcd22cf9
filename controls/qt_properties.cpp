#include "controls/qt_properties.h"

#include <limits>
#include <string>

#include <QDate>
#include <QDateTime>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QString>

#include "controls/clock_date.h"

namespace quillet {

using automation::Variant;
using automation::VarType;

QVariant ToQVariant(const Variant& value) {
    switch (value.Type()) {
        case VarType::Empty:
        case VarType::Null:
        case VarType::Object:
            return QVariant();
        case VarType::Boolean:
            return QVariant(value.ToBoolean());
        case VarType::Integer:
        case VarType::Long:
            return QVariant(static_cast<int>(value.ToLong()));
        case VarType::Double:
        case VarType::Currency:
            return QVariant(value.ToDouble());
        case VarType::Date:
            return QVariant(HostDateTime(value.ToDate()));
        case VarType::String:
            return QVariant(QString::fromStdString(value.ToString()));
    }
    return QVariant();
}

Variant FromQVariant(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return Variant();
    switch (value.metaType().id()) {
        case QMetaType::Bool:
            return Variant(value.toBool());
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::SChar:
        case QMetaType::UChar: {
            const double number = value.toDouble();
            if (number >= std::numeric_limits<int32_t>::min() &&
                number <= std::numeric_limits<int32_t>::max())
                return Variant(static_cast<int32_t>(value.toLongLong()));
            return Variant(number);
        }
        case QMetaType::Double:
        case QMetaType::Float:
            return Variant(value.toDouble());
        case QMetaType::QDate:
            return Variant(OleDateOf(ClockDate(value.toDate())));
        case QMetaType::QDateTime:
            return Variant(OleDateOf(value.toDateTime()));
        default:
            return Variant(value.toString().toStdString());
    }
}

void EmitNotifySignal(QObject& control, const char* name) {
    const QMetaObject* meta = control.metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0) return;
    const QMetaProperty property = meta->property(index);
    if (!property.hasNotifySignal()) return;
    const QMetaMethod signal = property.notifySignal();
    if (signal.parameterCount() == 0) {
        signal.invoke(&control, Qt::DirectConnection);
        return;
    }
    const QVariant value = property.read(&control);
    // A QVariant property reads as the value it holds; its signal takes the QVariant itself.
    const void* data = property.metaType() == QMetaType::fromType<QVariant>()
                           ? static_cast<const void*>(&value)
                           : value.constData();
    signal.invoke(&control, Qt::DirectConnection,
                  QGenericArgument(signal.parameterMetaType(0).name(), data));
}

}  // namespace quillet
