#include "testing/seed_rows.h"

#include "platform/ado/connection.h"

namespace test_support::seed {

void SheetNomenclatures(ado::Connection& c) {
    for (const char* sql :
         {"INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital) VALUES (1, "
          "'100', 'Spital')",
          "INSERT INTO Lista_Sectii (CodSectie, DenSectie) VALUES ('1010', 'Interne'), "
          "('1020', 'Chirurgie')",
          "INSERT INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, NumarSectie, "
          "IdTipFinantareSectie) VALUES (1, 1, '1010', 1, 3), (2, 1, '1020', 2, 3)",
          "INSERT INTO Lista_Medici (IdMedic, DenMedic, CodParafa, IdSpecialitate) VALUES "
          "(1, 'Pop', 'A1', 7), (2, 'Ion', 'A2', NULL)",
          "INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic, "
          "CauzaExterna, Traumatism) VALUES (10, 'A00', 'Holera', 0, 0), (11, 'A01', "
          "'Febra', 0, 0), (20, 'V01', 'Pieton', -1, 0), (30, 'S00', 'Plaga', 0, -1), "
          "(40, 'X00', 'Foc', -1, -1)",
          "INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, CodProcedura, "
          "DenProcedura) VALUES (100, 'P1', 'Q1', 'Sutura'), (101, 'P2', 'Q2', 'Pansament')",
          "INSERT INTO Lista_Judete (IdJudet, DenJudet) VALUES (12, 'Cluj')",
          "INSERT INTO Lista_Localitati (CodLocalitateSIRUTA, DenLocalitateSIRUTA, IdJudet) "
          "VALUES (54975, 'Cluj-Napoca', 12)",
          "INSERT INTO Lista_CoduriDRG (IdDRG, CodDRG, IdMDC, MC_COD, VR) VALUES (5, 'D5', 3, "
          "'M', 123450000)"})
        c.ExecuteNative(sql);
}

void DaycaseNomenclatures(ado::Connection& c) {
    c.ExecuteNative(
        "INSERT INTO Lista_Analize (IdAnaliza, CodAnaliza, DenAnaliza) VALUES (200, 'L1', "
        "'Glicemie'), (201, 'L2', 'Uree')");
    c.ExecuteNative(
        "INSERT INTO Lista_TipServicii (IdTipServiciu, DenTipServiciu) VALUES (3, "
        "'Radioterapie'), (4, 'Chimioterapie')");
}

}  // namespace test_support::seed
