#include "exchange/common/file_rows.h"

#include <algorithm>

#include "platform/ado/provider_error.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

namespace {

using automation::Variant;

// The first column of the first row of a Jet query.
int32_t CountOf(const std::shared_ptr<ado::Connection>& source, const std::string& sql,
                const std::vector<Variant>& params) {
    ado::Statement st = source->Prepare(sql);
    st.BindAll(params);
    return st.Step() ? static_cast<int32_t>(st.Integer(0)) : 0;
}

}  // namespace

FileCursor::FileCursor(const std::shared_ptr<ado::Connection>& source, const std::string& sql,
                       const std::vector<Variant>& params)
    : source_(source), statement_(source->Prepare(sql)) {
    statement_->BindAll(params);
}

bool FileCursor::Next() {
    row_.clear();
    if (!statement_) return false;
    if (!statement_->Step()) {
        statement_.reset();  // the file's read lock goes with it
        return false;
    }
    position_ = statement_->Integer(0);
    const int32_t columns = statement_->ColumnCount();
    row_.reserve(static_cast<size_t>(columns - 1));
    for (int32_t c = 1; c < columns; ++c) row_.push_back(statement_->Value(c));
    return true;
}

SheetStream::SheetStream(const std::shared_ptr<ado::Connection>& source, const std::string& table,
                         const std::vector<std::string_view>& columns, const std::string& where,
                         const std::vector<Variant>& params, const std::vector<ChildRows>& children,
                         const std::string& caseColumn)
    : count_(CountOf(source, "SELECT Count(*) FROM " + table + " a " + where, params)),
      // The file's own order is the order of its rows; the children come in the same order
      // of their sheets, so that each sheet takes its own from the head of each stream.
      sheets_(source,
              "SELECT a.rowid, " + SheetSelectList(columns) + " FROM " + table + " a " + where +
                  " Order By a.rowid",
              params) {
    for (const ChildRows& child : children)
        children_.emplace_back(source,
                               "SELECT a.rowid, " + child.select + " FROM " + child.table +
                                   " b Inner Join " + table + " a On b." + caseColumn + "=a." +
                                   caseColumn + " " + where + " Order By a.rowid, b." + child.key,
                               params);
    pending_.assign(children_.size(), false);
    ended_.assign(children_.size(), false);
    rows_.resize(children_.size());
}

bool SheetStream::Next() {
    for (auto& rows : rows_) rows.clear();
    if (!sheets_.Next()) {
        children_.clear();  // nothing of the file is held once the walk has ended
        return false;
    }
    const int64_t sheet = sheets_.Position();
    for (size_t i = 0; i < children_.size(); ++i) {
        FileCursor& child = children_[i];
        while (!ended_[i]) {
            if (!pending_[i] && !child.Next()) {
                ended_[i] = true;
                break;
            }
            pending_[i] = true;
            // Both streams are in the order of the sheets' rows: a row of a later sheet
            // waits for it.
            if (child.Position() > sheet) break;
            if (child.Position() == sheet) rows_[i].push_back(child.Row());
            pending_[i] = false;
        }
    }
    return true;
}

std::string SheetSelectList(const std::vector<std::string_view>& columns) {
    std::string list;
    for (std::string_view c : columns) {
        if (!list.empty()) list += ", ";
        list += "a.";
        list += c;
    }
    return list;
}

const Variant& SheetColumnValue(const std::vector<std::string_view>& columns, const FileRow& row,
                                std::string_view column) {
    const auto at = std::find(columns.begin(), columns.end(), column);
    if (at == columns.end())
        automation::RaiseError(ado::errors::kItemNotFound,
                               "Item cannot be found in the collection corresponding to "
                               "the requested name or ordinal.");
    return row.at(static_cast<size_t>(at - columns.begin()));
}

}  // namespace tarvelin
