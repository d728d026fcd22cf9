#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/error_handler.h"
#include "core/queries.h"
#include "inpatient/focg.h"
#include "inpatient/focg_rules.h"
#include "inpatient/focg_setters.h"
#include "inpatient/focgs.h"

namespace tarvelin {

namespace {

// The sheet with its nomenclature and installation rows; a missing ward, ward code or
// attending doctor leaves the sheet out (inner joins).
constexpr std::string_view kLoadSql =
    "SELECT a.IdPacientFisa, a.CazID, a.IdSpital, a.NFO, a.DataInternare, a.IdTipInternare, "
    "a.IdCriteriuInternare, a.IdSectieInternare, e.CodSectie + '--' + Cstr(e.NumarSectie) + "
    "'--' + h.DenSectie As SectieInternare, a.DataExternare,  DateDiff('d', a.DataInternare, "
    "a.DataExternare) As NrZileSpitalizare, a.IdTipExternare, a.IdStareExternare, "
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
    "FROM Lista_CoduriDRG AS k RIGHT JOIN (Lista_Sectii AS i INNER JOIN "
    "(Lista_Sectii___Filtrat AS f INNER JOIN (Lista_Medici AS j INNER JOIN (Lista_Localitati "
    "AS g RIGHT JOIN ((Lista_Sectii___Filtrat AS e INNER JOIN (Lista_Proceduri AS d RIGHT JOIN "
    "(Lista_Diagnostice AS c RIGHT JOIN (Lista_Diagnostice AS b RIGHT JOIN Pacient_Fisa AS a "
    "ON b.IdDiagnostic = a.IdDI) ON c.IdDiagnostic = a.IdDP1) ON d.IdProcedura = a.IdICP) ON "
    "e.IdSectie = a.IdSectieInternare) INNER JOIN Lista_Sectii AS h ON e.CodSectie = "
    "h.CodSectie) ON g.CodLocalitateSIRUTA = a.IdLocalitate) ON j.IdMedic = a.IdMedicCurant) "
    "ON f.IdSectie = a.IdSectieExternare) ON i.CodSectie = f.CodSectie) ON k.IdDRG = a.IdDRG "
    "WHERE  a.IdPacientFisa=";

// As the load, without the doctor (a sheet whose doctor is gone is still listed), with the
// DRG's own VR in place of the sheet's.
constexpr std::string_view kListSql =
    "SELECT a.IdPacientFisa, a.CazID, a.IdSpital, a.NFO, a.DataInternare, a.IdTipInternare, "
    "a.IdCriteriuInternare, a.IdSectieInternare, e.CodSectie + '--' + Cstr(e.NumarSectie) + "
    "'--' + h.DenSectie As SectieInternare, a.DataExternare, DateDiff('d', a.DataInternare, "
    "a.DataExternare) As NrZileSpitalizare, a.IdTipExternare, a.IdStareExternare, "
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
    "FROM Lista_CoduriDRG AS j RIGHT JOIN (Lista_Sectii AS i INNER JOIN "
    "(Lista_Sectii___Filtrat AS f INNER JOIN (Lista_Localitati AS g RIGHT JOIN "
    "((Lista_Sectii___Filtrat AS e INNER JOIN (Lista_Proceduri AS d RIGHT JOIN "
    "(Lista_Diagnostice AS c RIGHT JOIN (Lista_Diagnostice AS b RIGHT JOIN Pacient_Fisa AS a "
    "ON b.IdDiagnostic = a.IdDI) ON c.IdDiagnostic = a.IdDP1) ON d.IdProcedura = a.IdICP) ON "
    "e.IdSectie = a.IdSectieInternare) INNER JOIN Lista_Sectii AS h ON e.CodSectie = "
    "h.CodSectie) ON g.CodLocalitateSIRUTA = a.IdLocalitate) ON f.IdSectie = "
    "a.IdSectieExternare) ON i.CodSectie = f.CodSectie) ON j.IdDRG = a.IdDRG ";

bool IsLabel(std::string_view name) {
    return name == "SectieInternare" || name == "SectieExternare";
}

}  // namespace

bool FOCG::Load(int32_t vlngIdPacientFisa, bool GetChildren) {
    return LoadFrom(std::string(kLoadSql) + std::to_string(vlngIdPacientFisa), GetChildren);
}

void FOCG::ReadRow(ado::Recordset& rs) {
    ColumnMap map = MapColumns(rs, Particulars());
    // The ward labels are the list's: a loaded sheet leaves them empty.
    for (int32_t i = 0; i < Particulars().Count(); ++i)
        if (IsLabel(Particulars().At(i).name)) map.load[static_cast<size_t>(i)] = -1;
    ReadFields(rs, map, false);
    d_.CNPValid = focg_rules::CnpPassesCheck(d_.CNP);
    d_.CNPMamaValid = focg_rules::CnpPassesCheck(d_.CNPMama);
}

std::shared_ptr<FOCGs> FOCG::LoadList(const std::string& SQLWhereClause) const {
    return WithHandler([&] {
        auto list = std::make_shared<FOCGs>();
        auto rs = OpenReadOnly(std::string(kListSql) + SQLWhereClause);
        const FieldTable<D>& t = Particulars();
        const ColumnMap map = MapColumns(*rs, t);
        // After the setters, the stored columns alone: the item's baseline.
        ColumnMap storedOnly = map;
        std::fill(storedOnly.load.begin(), storedOnly.load.end(), -1);
        while (!rs->Eof()) {
            auto item = std::make_shared<FOCG>();
            for (int32_t i = 0; i < t.Count(); ++i) {
                const int32_t c = map.load[static_cast<size_t>(i)];
                if (c < 0) continue;
                const FieldDef<D>& f = t.At(i);
                automation::Variant v = rs->Fields(c).Value();
                if (f.reader)
                    v = f.reader(v);
                else if (v.IsNull() && f.nullAsBlank)
                    v = f.blank;
                focg_setters::LetAsListed(*item, i, v);
            }
            item->IsDirty(false);
            item->SetIsNew(false);
            item->headerChanged_ = false;
            item->ReadFields(*rs, storedOnly, false);
            list->AddExisting(item, ":" + std::to_string(item->IdPacientFisa()));
            rs->MoveNext();
        }
        rs->Close();
        return list;
    });
}

std::shared_ptr<FOCG> FOCG::CopyMe() const {
    auto copy = std::make_shared<FOCG>();
    // The values and the baseline first; then every field again through its own setter,
    // in the table's order, so that the copy's cascades and rules are those of a sheet.
    CopyFieldsTo(*copy);
    const FieldTable<D>& t = Particulars();
    for (int32_t i = 0; i < t.Count(); ++i) {
        const FieldDef<D>& f = t.At(i);
        // The labels stay empty; the validity flags are what the copy's setters work out.
        if (IsLabel(f.name) || f.name == "CNPValid" || f.name == "CNPMamaValid") continue;
        focg_setters::LetAsListed(*copy, i, f.Get(d_));
    }
    copy->SetIsNew(IsNew());
    copy->IsDirty(IsDirty(), true);
    copy->SetIsDeleted(BusinessObject::IsDeleted(), true);
    copy->headerChanged_ = headerChanged_;
    for (size_t slot = 0; slot < OwnedCollectionCount(); ++slot) {
        const auto& rows = OwnedCollection(slot);
        for (int32_t i = 1; i <= rows->Count(); ++i) {
            RowBase* row = rows->RowAt(i);
            copy->OwnedCollection(slot)->AddExistingRow(row->CopyRow(), row->Cheie());
        }
    }
    return copy;
}

}  // namespace tarvelin
