// Raport: one report definition of the application (a row of Rapoarte): its name, its
// parent in the front end's report tree, and its type, parameters and location, which
// only the front end interprets. The library reads definitions and never writes them
// (Connection::RaportInsert adds them): Load reads one, LoadList a list. The flags are
// kept for the front end and have no effect inside the library. No rules, no events.
//
// Created by the front end, by LoadList or by CopyMe; held through std::shared_ptr. Used
// on the thread that created it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "business/life_cycle.h"
#include "platform/automation/variant.h"

namespace tarvelin {

class Rapoarte;

class Raport : public automation::Object {
  public:
    Raport() { Clear(); }

    bool IsNew() const { return flags_.IsNew(); }
    bool IsDirty() const { return flags_.IsDirty(); }
    void IsDirty(bool value) { flags_.MarkDirty(value); }
    bool IsDeleted() const { return flags_.IsDeleted(); }

    int32_t IdRaport() const { return IdRaport_; }
    const std::string& DenRaport() const { return DenRaport_; }
    void DenRaport(const std::string& value) { DenRaport_ = value; }
    int32_t IdParinte() const { return IdParinte_; }
    const std::string& TipRaport() const { return TipRaport_; }
    void TipRaport(const std::string& value) { TipRaport_ = value; }
    const std::string& Parametrii() const { return Parametrii_; }
    void Parametrii(const std::string& value) { Parametrii_ = value; }
    const std::string& Locatie() const { return Locatie_; }
    void Locatie(const std::string& value) { Locatie_ = value; }

    // Blank and new: identifiers 0, texts empty, not dirty, not deleted.
    void Clear();
    // Marks (unmarks) the definition as deleted and dirty; no row is deleted.
    void Delete() { SetIsDeleted(true); }
    void UnDelete() { SetIsDeleted(false); }

    // Reads the definition vIdRaport: false (the object blank and new) when there is
    // none. A definition whose name, type, parameters or location is Null cannot be read
    // (Invalid use of Null); the object then stays blank.
    bool Load(int32_t vIdRaport);
    // The definitions that the caller's clause selects (it brings its own WHERE and uses
    // the alias a; one read-only statement), in IdRaport order, keyed ":" and IdRaport.
    // Null texts read as empty, except a Null name, which fails the call.
    std::shared_ptr<Rapoarte> LoadList(const std::string& SQLWhereClause = "") const;
    // A new definition with this one's IdRaport, DenRaport and flags only.
    std::shared_ptr<Raport> CopyMe() const;

  private:
    // Set only by the definition's own load and copy.
    void SetIdRaport(int32_t value) { IdRaport_ = value; }
    void SetIdParinte(int32_t value) { IdParinte_ = value; }
    // Stores the flag and marks the definition dirty, whatever the value.
    void SetIsDeleted(bool value) {
        flags_.MarkDeleted(value);
        flags_.MarkDirty(true);
    }

    int32_t IdRaport_ = 0;
    std::string DenRaport_;
    int32_t IdParinte_ = 0;
    std::string TipRaport_;
    std::string Parametrii_;
    std::string Locatie_;
    // The life cycle's transitions, as business objects have them, without their events.
    LifeCycle flags_;
};

}  // namespace tarvelin
