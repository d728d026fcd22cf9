// FSZ_Vizita: one visit of a day-case sheet (a row of Pacient_Vizite___SZ), a line of the
// sheet's visits grid: its date and description, and the three lists of what was done at
// it (procedures, laboratory analyses, services), which it owns. Its one rule wants a
// date from 01/01/1900 to 31/12/2050 00:00. A finalised sheet's visit logs its date
// (entries naming the sheet). An analysis or service edit that changes the visit's dirty
// state reaches the sheet; a procedure edit marks the visit alone.
//
// Created by the front end, by FSZ_Vizite (LoadRelated, Add, the grid's new line) or by
// CopyMe; held through std::shared_ptr. Used on the thread that created it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "business/child_slot.h"
#include "business/owning_row.h"
#include "platform/automation/variant.h"

namespace tarvelin {

class FSZ_Proceduri;
class FSZ_Analize;
class FSZ_Servicii;

struct FSZ_VizitaFields {
    int32_t IdPacientVizita = 0;
    int32_t IdPacientFisa = 0;
    automation::OleDate DataVizita;
    std::string Descriere;
};

class FSZ_Vizita : public OwningRow<FSZ_Vizita, FSZ_VizitaFields> {
  public:
    FSZ_Vizita();
    static void Describe(FieldTable<FSZ_VizitaFields>& t);

    int32_t IdPacientVizita() const { return d_.IdPacientVizita; }
    int32_t IdPacientFisa() const { return d_.IdPacientFisa; }
    void IdPacientFisa(int32_t value) { d_.IdPacientFisa = value; }
    automation::OleDate DataVizita() const { return d_.DataVizita; }
    void DataVizita(automation::OleDate value, bool bNotMakeDirty = false) {
        Let(&Data::DataVizita, value, bNotMakeDirty);
    }
    const std::string& Descriere() const { return d_.Descriere; }
    void Descriere(const std::string& value, bool bNotMakeDirty = false) {
        Let(&Data::Descriere, value, bNotMakeDirty);
    }

    std::shared_ptr<tarvelin::FSZ_Proceduri> FSZ_Proceduri() const;
    void FSZ_Proceduri(std::shared_ptr<tarvelin::FSZ_Proceduri> value);
    std::shared_ptr<tarvelin::FSZ_Analize> FSZ_Analize() const;
    void FSZ_Analize(std::shared_ptr<tarvelin::FSZ_Analize> value);
    std::shared_ptr<tarvelin::FSZ_Servicii> FSZ_Servicii() const;
    void FSZ_Servicii(std::shared_ptr<tarvelin::FSZ_Servicii> value);

    // Cleared, then the stored visit with (GetChildren) its three lists; its rules and
    // those of its rows cleared, not new, clean. False when no visit has the identifier
    // (the visit then as Clear leaves it).
    bool Load(int32_t vlngIdPacientVizita, bool GetChildren = true);

  protected:
    const std::vector<LoggedColumn>& LoggedColumns() const override;
    bool LogsEveryWrite() const override { return false; }
    std::string SaveMessage(const std::string& description) const override;
    // A list's rows belong to the visit's stored row.
    void AfterReadRelated() override;

  private:
    // The collection builds its rows with their stored identifiers and display texts.
    friend class FSZ_Vizite;
    void SetIdPacientVizita(int32_t value) { d_.IdPacientVizita = value; }

    // The visit's rows, in the order of their rules, deletions, copies, saves and loads.
    ChildSlot<tarvelin::FSZ_Proceduri> proceduri_;
    ChildSlot<tarvelin::FSZ_Analize> analize_;
    ChildSlot<tarvelin::FSZ_Servicii> servicii_;
};

}  // namespace tarvelin
