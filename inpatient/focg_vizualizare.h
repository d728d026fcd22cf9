// FOCGVizualizare: a flat, read-only picture of one observation sheet, every identifier
// already turned into its display name or code (ward labels "name -- number -- code",
// doctors with their stamp codes, diagnoses, the main procedure, the insurance chain, the
// DRG). Its properties only store and return; LoadList answers the sheets a filter finds
// as a FOCGVizualizares. No flags, rules, events or connection of its own.
//
// Created by the front end or by LoadList; held through std::shared_ptr. Used on the
// thread that created it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/automation/variant.h"

namespace tarvelin {

class FOCGVizualizares;

struct FOCGVizualizareFields {
    int32_t IdPacientFisa = 0;
    std::string DenTipFinantareSectie;
    std::string CazID;
    int32_t NFO = 0;
    automation::OleDate DataInternare{};
    std::string SectieInternare;
    automation::OleDate DataExternare{};
    std::string SectieExternare;
    std::string Nume;
    std::string Prenume;
    std::string CNP;
    automation::OleDate DataNastere{};
    bool Sex = false;
    int32_t GreutateInternare = 0;
    std::string DenTipInternare;
    std::string DenTipExternare;
    std::string DenStareExternare;
    std::string DenMedicCurant;
    std::string CodParafaCurant;
    std::string DenMedicOperator;
    std::string CodParafaOperator;
    std::string DenAccident;
    std::string CodDI;
    std::string DenDI;
    std::string CodDP1;
    std::string DenDP1;
    std::string CodDP2;
    std::string DenDP2;
    std::string CodICP;
    std::string DenICP;
    int32_t IdStareRecord = 0;
    std::string DenStareRecord;
    bool SelectieExport = false;
    bool Finalizat = false;
    std::string DenNivelInstruire;
    std::string DenOcupatie;
    std::string DenTipCetatenie;
    std::string DenCetatenie;
    std::string DenCriteriuInternare;
    std::string DenStatutAsigurat;
    std::string DenTipAsigurareCNAS;
    std::string DenCAS;
    std::string DenCategorieAsiguratCNAS;
    std::string CodDRG;
    std::string DenDRG;
    automation::Currency VR{};
    std::string RegulaIncalcata;
};

class FOCGVizualizare : public automation::Object {
  public:
    FOCGVizualizare() { Clear(); }
    ~FOCGVizualizare() override = default;

    int32_t IdPacientFisa() const { return d_.IdPacientFisa; }
    void IdPacientFisa(int32_t value) { d_.IdPacientFisa = value; }
    const std::string& DenTipFinantareSectie() const { return d_.DenTipFinantareSectie; }
    void DenTipFinantareSectie(const std::string& value) { d_.DenTipFinantareSectie = value; }
    const std::string& CazID() const { return d_.CazID; }
    void CazID(const std::string& value) { d_.CazID = value; }
    int32_t NFO() const { return d_.NFO; }
    void NFO(int32_t value) { d_.NFO = value; }
    automation::OleDate DataInternare() const { return d_.DataInternare; }
    void DataInternare(automation::OleDate value) { d_.DataInternare = value; }
    const std::string& SectieInternare() const { return d_.SectieInternare; }
    void SectieInternare(const std::string& value) { d_.SectieInternare = value; }
    automation::OleDate DataExternare() const { return d_.DataExternare; }
    void DataExternare(automation::OleDate value) { d_.DataExternare = value; }
    const std::string& SectieExternare() const { return d_.SectieExternare; }
    void SectieExternare(const std::string& value) { d_.SectieExternare = value; }
    const std::string& Nume() const { return d_.Nume; }
    void Nume(const std::string& value) { d_.Nume = value; }
    const std::string& Prenume() const { return d_.Prenume; }
    void Prenume(const std::string& value) { d_.Prenume = value; }
    const std::string& CNP() const { return d_.CNP; }
    void CNP(const std::string& value) { d_.CNP = value; }
    automation::OleDate DataNastere() const { return d_.DataNastere; }
    void DataNastere(automation::OleDate value) { d_.DataNastere = value; }
    bool Sex() const { return d_.Sex; }
    void Sex(bool value) { d_.Sex = value; }
    int32_t GreutateInternare() const { return d_.GreutateInternare; }
    void GreutateInternare(int32_t value) { d_.GreutateInternare = value; }
    const std::string& DenTipInternare() const { return d_.DenTipInternare; }
    void DenTipInternare(const std::string& value) { d_.DenTipInternare = value; }
    const std::string& DenTipExternare() const { return d_.DenTipExternare; }
    void DenTipExternare(const std::string& value) { d_.DenTipExternare = value; }
    const std::string& DenStareExternare() const { return d_.DenStareExternare; }
    void DenStareExternare(const std::string& value) { d_.DenStareExternare = value; }
    const std::string& DenMedicCurant() const { return d_.DenMedicCurant; }
    void DenMedicCurant(const std::string& value) { d_.DenMedicCurant = value; }
    const std::string& CodParafaCurant() const { return d_.CodParafaCurant; }
    void CodParafaCurant(const std::string& value) { d_.CodParafaCurant = value; }
    const std::string& DenMedicOperator() const { return d_.DenMedicOperator; }
    void DenMedicOperator(const std::string& value) { d_.DenMedicOperator = value; }
    const std::string& CodParafaOperator() const { return d_.CodParafaOperator; }
    void CodParafaOperator(const std::string& value) { d_.CodParafaOperator = value; }
    const std::string& DenAccident() const { return d_.DenAccident; }
    void DenAccident(const std::string& value) { d_.DenAccident = value; }
    const std::string& CodDI() const { return d_.CodDI; }
    void CodDI(const std::string& value) { d_.CodDI = value; }
    const std::string& DenDI() const { return d_.DenDI; }
    void DenDI(const std::string& value) { d_.DenDI = value; }
    const std::string& CodDP1() const { return d_.CodDP1; }
    void CodDP1(const std::string& value) { d_.CodDP1 = value; }
    const std::string& DenDP1() const { return d_.DenDP1; }
    void DenDP1(const std::string& value) { d_.DenDP1 = value; }
    const std::string& CodDP2() const { return d_.CodDP2; }
    void CodDP2(const std::string& value) { d_.CodDP2 = value; }
    const std::string& DenDP2() const { return d_.DenDP2; }
    void DenDP2(const std::string& value) { d_.DenDP2 = value; }
    const std::string& CodICP() const { return d_.CodICP; }
    void CodICP(const std::string& value) { d_.CodICP = value; }
    const std::string& DenICP() const { return d_.DenICP; }
    void DenICP(const std::string& value) { d_.DenICP = value; }
    int32_t IdStareRecord() const { return d_.IdStareRecord; }
    void IdStareRecord(int32_t value) { d_.IdStareRecord = value; }
    const std::string& DenStareRecord() const { return d_.DenStareRecord; }
    void DenStareRecord(const std::string& value) { d_.DenStareRecord = value; }
    bool SelectieExport() const { return d_.SelectieExport; }
    void SelectieExport(bool value) { d_.SelectieExport = value; }
    bool Finalizat() const { return d_.Finalizat; }
    void Finalizat(bool value) { d_.Finalizat = value; }
    const std::string& DenNivelInstruire() const { return d_.DenNivelInstruire; }
    void DenNivelInstruire(const std::string& value) { d_.DenNivelInstruire = value; }
    const std::string& DenOcupatie() const { return d_.DenOcupatie; }
    void DenOcupatie(const std::string& value) { d_.DenOcupatie = value; }
    const std::string& DenTipCetatenie() const { return d_.DenTipCetatenie; }
    void DenTipCetatenie(const std::string& value) { d_.DenTipCetatenie = value; }
    const std::string& DenCetatenie() const { return d_.DenCetatenie; }
    void DenCetatenie(const std::string& value) { d_.DenCetatenie = value; }
    const std::string& DenCriteriuInternare() const { return d_.DenCriteriuInternare; }
    void DenCriteriuInternare(const std::string& value) { d_.DenCriteriuInternare = value; }
    const std::string& DenStatutAsigurat() const { return d_.DenStatutAsigurat; }
    void DenStatutAsigurat(const std::string& value) { d_.DenStatutAsigurat = value; }
    const std::string& DenTipAsigurareCNAS() const { return d_.DenTipAsigurareCNAS; }
    void DenTipAsigurareCNAS(const std::string& value) { d_.DenTipAsigurareCNAS = value; }
    const std::string& DenCAS() const { return d_.DenCAS; }
    void DenCAS(const std::string& value) { d_.DenCAS = value; }
    const std::string& DenCategorieAsiguratCNAS() const { return d_.DenCategorieAsiguratCNAS; }
    void DenCategorieAsiguratCNAS(const std::string& value) { d_.DenCategorieAsiguratCNAS = value; }
    const std::string& CodDRG() const { return d_.CodDRG; }
    void CodDRG(const std::string& value) { d_.CodDRG = value; }
    const std::string& DenDRG() const { return d_.DenDRG; }
    void DenDRG(const std::string& value) { d_.DenDRG = value; }
    const automation::Currency& VR() const { return d_.VR; }
    void VR(const automation::Currency& value) { d_.VR = value; }
    const std::string& RegulaIncalcata() const { return d_.RegulaIncalcata; }
    void RegulaIncalcata(const std::string& value) { d_.RegulaIncalcata = value; }

    // Every property back to its empty value (0, "", the zero date, False).
    void Clear() { d_ = FOCGVizualizareFields{}; }

    // The view lines of the sheets the query finds, ordered by NFO and keyed ":" and their
    // IdPacientFisa (a sheet found twice is kept once). SQLWhereClause follows the joins
    // unchanged: empty, or a blank and WHERE over the aliases a, b1, b2, c1, c2 (trusted
    // SQL). pCheckFOCGMultiplu reads the two stay dates to the minute. A date no date
    // holds (out of range, stored by hand) or a Null date (the take-over's for one out of
    // range) reads as the zero date, as Clear leaves it, so that it fails no list.
    // pFisierExtern and mstrMyFisierMdwAccess are accepted and not
    // used: the view always reads the application database. Errors of the query or of a
    // Null the reading refuses reach the caller, with no list. Reads nothing of, and
    // changes nothing in, this object.
    std::shared_ptr<FOCGVizualizares> LoadList(const std::string& SQLWhereClause,
                                               bool pCheckFOCGMultiplu = false,
                                               const std::string& pFisierExtern = "",
                                               const std::string& mstrMyFisierMdwAccess = "") const;

  private:
    FOCGVizualizareFields d_;
};

}  // namespace tarvelin
