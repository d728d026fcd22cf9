// The queries of the observation sheet and its rows, as the loads run them (Jet SQL, run
// through the data layer's translator): the sheet with its joined rows, the list, and the
// rows of one sheet (each followed by the sheet's identifier as a bound parameter, then its
// order).
// Shared with the benchmark that compares them with plain SQLite. Constants; any thread.
#pragma once

#include <string_view>

namespace tarvelin::focg_queries {

// The sheet with its nomenclature and installation rows (outer joins: a sheet without an
// attending doctor or a ward, which Save accepts, still loads, those columns empty). The
// length of stay counts only dates that the date functions take (a date out of range,
// stored by hand, counts as none and the field loads blank; the window is that range
// rounded inwards, so that DateDiff never meets a value it refuses).
inline constexpr std::string_view kLoadSql =
    "SELECT a.IdPacientFisa, a.CazID, a.IdSpital, a.NFO, a.DataInternare, a.IdTipInternare, "
    "a.IdCriteriuInternare, a.IdSectieInternare, e.CodSectie + '--' + Cstr(e.NumarSectie) + "
    "'--' + h.DenSectie As SectieInternare, a.DataExternare,  DateDiff('d', IIf(a.DataInternare "
    "> -657435 And a.DataInternare < 2958465.999994, a.DataInternare, Null), IIf(a.DataExternare "
    "> -657435 And a.DataExternare < 2958465.999994, a.DataExternare, Null)) As "
    "NrZileSpitalizare, a.IdTipExternare, a.IdStareExternare, "
    "a.IdSectieExternare, f.CodSectie + '--' + Cstr(f.NumarSectie) + '--' + i.DenSectie As "
    "SectieExternare, "
    "       a.CNP, a.Nume, a.Prenume, g.IdJudet, a.IdLocalitate, a.Strada, a.NrStrada, "
    "a.DataNastere, a.Sex, a.GreutateInternare, a.CNPMama, a.NFOMama, a.IdNivelInstruire, "
    "a.IdOcupatie, a.IdTipCetatenie, a.IdCetatenie, "
    "       a.IdStatutAsigurat, a.IdTipAsigurareCNAS, a.IdCAS, a.IdCategorieAsiguratCNAS, "
    "a.IdMedicCurant, j.IdSpecialitate, a.SerieBilet, a.NumarBilet, a.IdDI, b.CodDiagnostic As "
    "CodDI, b.DenDiagnostic As DenDI, a.IdDP1, c.CodDiagnostic As CodDP1, c.DenDiagnostic As "
    "DenDP1, a.IdDP2, a.IdICP, d.CodProcedura As CodICP, d.DenProcedura As DenICP, "
    "a.IdMedicOperator, a.DataICP, a.IdAccident, a.IdStareRecord, a.IdStareValidare, "
    "a.IdTipFinantareSectie, a.SelectieExport, a.Finalizat, a.ReinternatTransfer, "
    "a.AvizComisie, a.IdUtilizator, a.IdDRG, k.IdMDC, k.MC_COD AS MC, a.VR, "
    "a.CodValiditateDRG, a.CodValiditateICP, a.CodValiditateDP1, a.CodValiditateDP2, "
    "a.RegulaIncalcata "
    "FROM Lista_CoduriDRG AS k RIGHT JOIN (Lista_Sectii AS i RIGHT JOIN "
    "(Lista_Sectii___Filtrat AS f RIGHT JOIN (Lista_Medici AS j RIGHT JOIN (Lista_Localitati "
    "AS g RIGHT JOIN ((Lista_Sectii___Filtrat AS e RIGHT JOIN (Lista_Proceduri AS d RIGHT JOIN "
    "(Lista_Diagnostice AS c RIGHT JOIN (Lista_Diagnostice AS b RIGHT JOIN Pacient_Fisa AS a "
    "ON b.IdDiagnostic = a.IdDI) ON c.IdDiagnostic = a.IdDP1) ON d.IdProcedura = a.IdICP) ON "
    "e.IdSectie = a.IdSectieInternare) LEFT JOIN Lista_Sectii AS h ON e.CodSectie = "
    "h.CodSectie) ON g.CodLocalitateSIRUTA = a.IdLocalitate) ON j.IdMedic = a.IdMedicCurant) "
    "ON f.IdSectie = a.IdSectieExternare) ON i.CodSectie = f.CodSectie) ON k.IdDRG = a.IdDRG "
    "WHERE  a.IdPacientFisa=";

// As the load, without the doctor, with the DRG's own VR in place of the sheet's.
inline constexpr std::string_view kListSql =
    "SELECT a.IdPacientFisa, a.CazID, a.IdSpital, a.NFO, a.DataInternare, a.IdTipInternare, "
    "a.IdCriteriuInternare, a.IdSectieInternare, e.CodSectie + '--' + Cstr(e.NumarSectie) + "
    "'--' + h.DenSectie As SectieInternare, a.DataExternare, DateDiff('d', IIf(a.DataInternare "
    "> -657435 And a.DataInternare < 2958465.999994, a.DataInternare, Null), IIf(a.DataExternare "
    "> -657435 And a.DataExternare < 2958465.999994, a.DataExternare, Null)) As "
    "NrZileSpitalizare, a.IdTipExternare, a.IdStareExternare, "
    "a.IdSectieExternare, f.CodSectie + '--' + Cstr(f.NumarSectie) + '--' + i.DenSectie As "
    "SectieExternare, "
    "       a.CNP, a.Nume, a.Prenume, g.IdJudet, a.IdLocalitate, a.Strada, a.NrStrada, "
    "a.DataNastere, a.Sex, a.GreutateInternare, a.CNPMama, a.NFOMama, a.IdNivelInstruire, "
    "a.IdOcupatie, a.IdTipCetatenie, a.IdCetatenie, "
    "       a.IdStatutAsigurat, a.IdTipAsigurareCNAS, a.IdCAS, a.IdCategorieAsiguratCNAS, "
    "a.IdMedicCurant, a.SerieBilet, a.NumarBilet, a.IdDI, b.CodDiagnostic As CodDI, "
    "b.DenDiagnostic As DenDI, a.IdDP1, c.CodDiagnostic As CodDP1, c.DenDiagnostic As DenDP1, "
    "a.IdDP2, a.IdICP, d.CodProcedura As CodICP, d.DenProcedura As DenICP, a.IdMedicOperator, "
    "a.DataICP, a.IdAccident, a.IdStareRecord, a.IdStareValidare, a.IdTipFinantareSectie, "
    "a.IdUtilizator, a.SelectieExport, a.Finalizat, a.ReinternatTransfer, a.AvizComisie, "
    "a.IdDRG, j.IdMDC, j.MC_COD AS MC, j.VR, a.CodValiditateDRG, a.CodValiditateICP, "
    "a.CodValiditateDP1, a.CodValiditateDP2, a.RegulaIncalcata "
    "FROM Lista_CoduriDRG AS j RIGHT JOIN (Lista_Sectii AS i RIGHT JOIN "
    "(Lista_Sectii___Filtrat AS f RIGHT JOIN (Lista_Localitati AS g RIGHT JOIN "
    "((Lista_Sectii___Filtrat AS e RIGHT JOIN (Lista_Proceduri AS d RIGHT JOIN "
    "(Lista_Diagnostice AS c RIGHT JOIN (Lista_Diagnostice AS b RIGHT JOIN Pacient_Fisa AS a "
    "ON b.IdDiagnostic = a.IdDI) ON c.IdDiagnostic = a.IdDP1) ON d.IdProcedura = a.IdICP) ON "
    "e.IdSectie = a.IdSectieInternare) LEFT JOIN Lista_Sectii AS h ON e.CodSectie = "
    "h.CodSectie) ON g.CodLocalitateSIRUTA = a.IdLocalitate) ON f.IdSectie = "
    "a.IdSectieExternare) ON i.CodSectie = f.CodSectie) ON j.IdDRG = a.IdDRG ";

// A sheet's rows, each with its list entry when there is one (outer joins: a row whose
// diagnosis, procedure or ward the lists lack loads with empty display texts).
inline constexpr std::string_view kDiagnostice =
    "SELECT a.IdPacientDiagnosticSecundar, a.IdPacientFisa, a.IdDiagnosticSecundar As "
    "IdDiagnostic, b.CodDiagnostic + ' -- ' + b.DenDiagnostic As DenDiagnostic, a.Invalid FROM "
    "Pacient_DiagnosticeSecundare a Left Join Lista_Diagnostice b On "
    "a.IdDiagnosticSecundar=b.IdDiagnostic WHERE a.IdPacientFisa=";
inline constexpr std::string_view kDiagnosticeOrder = " Order By a.IdPacientDiagnosticSecundar";

inline constexpr std::string_view kProceduri =
    "SELECT b.IdPacientProcedura, b.IdPacientFisa, b.IdProcedura,  a.CodProcedura2011 + ' -- ' "
    "+ a.CodProcedura + ' -- ' + a.DenProcedura As DenProcedura, b.Cantitate, b.Invalid FROM "
    "Lista_Proceduri AS a RIGHT JOIN Pacient_Proceduri AS b ON a.IdProcedura = b.IdProcedura "
    "WHERE b.IdPacientFisa=";
inline constexpr std::string_view kProceduriOrder = " Order By b.IdPacientProcedura";

inline constexpr std::string_view kTransferuri =
    "SELECT a.IdPacientSectie, a.IdPacientFisa, a.IdSectie, b.CodSectie, c.DenSectie, "
    "b.NumarSectie, a.DataInternare, a.DataExternare FROM Lista_Sectii AS c RIGHT JOIN "
    "(Lista_Sectii___Filtrat AS b RIGHT JOIN Pacient_Sectii AS a ON (b.IdSectie = a.IdSectie) "
    "AND (b.IdSectie = a.IdSectie) AND (b.IdSectie = a.IdSectie)) ON c.CodSectie = b.CodSectie "
    "WHERE a.IdPacientFisa=";
inline constexpr std::string_view kTransferuriOrder = " Order By a.DataInternare, a.DataExternare";

// A row saved on its own writes only under its sheet as it was loaded: the sheet's key (the
// row's parent) with the sheet's case identifier.
inline constexpr std::string_view kRowSheet =
    "SELECT a.IdPacientFisa FROM Pacient_Fisa a WHERE a.IdPacientFisa=? AND a.CazID=?";

}  // namespace tarvelin::focg_queries
