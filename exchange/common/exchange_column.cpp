/*
 * Derives one file's column lists from a column table. FileColumns keeps the columns placed in the
 * chosen file and orders them by that place. Names, the INSERT…SELECT export head and a reader's
 * select list all follow that order. The national kind uses the national place and, where set, the
 * national source and type. The internal kind uses the plain ones.
 */
#include "exchange/common/exchange_column.h"

#include <algorithm>

namespace tarvelin {

namespace {

int PlaceIn(const ExchangeColumn& column, ExchangeFileKind kind) {
    return kind == ExchangeFileKind::National ? column.national : column.internal;
}

}  // namespace

std::vector<const ExchangeColumn*> FileColumns(std::span<const ExchangeColumn> table,
                                               ExchangeFileKind kind) {
    std::vector<const ExchangeColumn*> columns;
    // A place of 0 or less keeps the column out of this file.
    for (const ExchangeColumn& column : table)
        if (PlaceIn(column, kind) > 0) columns.push_back(&column);
    // The sort is stable, so columns with equal places keep their table order; places 3, 1, 2 come
    // out as 1, 2, 3.
    std::stable_sort(columns.begin(), columns.end(),
                     [kind](const ExchangeColumn* a, const ExchangeColumn* b) {
                         return PlaceIn(*a, kind) < PlaceIn(*b, kind);
                     });
    return columns;
}

std::vector<std::string_view> FileColumnNames(std::span<const ExchangeColumn> table,
                                              ExchangeFileKind kind) {
    std::vector<std::string_view> names;
    for (const ExchangeColumn* column : FileColumns(table, kind)) names.push_back(column->name);
    return names;
}

std::string_view FileColumnType(const ExchangeColumn& column, ExchangeFileKind kind) {
    // An empty nationalType falls back to type, even for the national file.
    return kind == ExchangeFileKind::National && !column.nationalType.empty() ? column.nationalType
                                                                              : column.type;
}

std::string ExportHead(std::span<const ExchangeColumn> table, ExchangeFileKind kind,
                       std::string_view fileTable) {
    std::string names, sources;
    for (const ExchangeColumn* column : FileColumns(table, kind)) {
        const std::string_view source =
            kind == ExchangeFileKind::National && !column->nationalSource.empty()
                ? column->nationalSource
                : column->source;
        // A skipped column leaves both lists together, so names and sources stay aligned. Info,
        // with an empty source, is listed by FileColumnNames but not by ExportHead.
        if (source.empty()) continue;  // a column the export leaves to a later pass
        // The comma operator adds the separator to both lists at once.
        if (!names.empty()) names += ", ", sources += ", ";
        names += column->name;
        sources += source;
    }
    return "INSERT INTO " + std::string(fileTable) + "(" + names + ")\r\nSELECT " + sources;
}

std::string SelectList(std::span<const ExchangeColumn> table, ExchangeFileKind kind,
                       std::string_view alias) {
    // Unlike ExportHead, this lists every placed column, including those with an empty source.
    std::string list;
    for (const ExchangeColumn* column : FileColumns(table, kind)) {
        if (!list.empty()) list += ", ";
        list += alias;
        list += '.';
        list += column->name;
    }
    return list;
}

}  // namespace tarvelin
