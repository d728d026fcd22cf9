// Connection's reference-data upgrades: the insured-person categories, eleven procedure
// names and the day-case service types, each written in one transaction of its own. The
// texts are stored exactly as the national lists give them (spelling and en dashes
// included), since other installations and peers hold the same texts.
#include <array>
#include <string_view>

#include "core/connection.h"
#include "core/error_handler.h"
#include "core/global_bl.h"
#include "core/transaction_scope.h"
#include "platform/ado/recordset.h"

namespace tarvelin {

namespace {

struct InsuranceCategory {
    int32_t id;
    std::string_view code, name;
};
struct ProcedureName {
    std::string_view filter, name;
};
struct ServiceType {
    int32_t id;
    std::string_view name;
};

constexpr std::array<InsuranceCategory, 36> kInsuranceCategories{{
    {1, "03", "Salariat"},
    {2, "09",
     "Sot, sotie, parinti fara venituri proprii, aflati in intretinerea unei persoane asigurate"},
    {3, "04", "Pensionar pentru limita de varsta"},
    {4, "01", "Copil in cadrul familiei"},
    {5, "07",
     "Tineri cu varsta 18-26 ani care sunt elevi, inclusiv absolventii de liceu, pana la inceperea "
     "anului universitar, dar nu mai mult de 3 luni, ucenici sau studenti si daca nu realizeaza "
     "venituri din munca"},
    {6, "22",
     "Femei insarcinate sau lauze, daca nu au nici un venit sau au venituri sub salariul de baza "
     "minim brut pe tara"},
    {7, "11",
     "Persoanele ale caror drepturi sunt stabilite prin Legea nr. 44/1994 privind veteranii de "
     "razboi, precum si unele drepturi ale invalizilor si vaduvelor de razboi, republicata, cu "
     "modificarile si completairiie ulterioare"},
    {8, "12.1",
     "REVOLUTIONARI: Persoanele prevazute la art. 3 alin.(1) lit. b) pct.1 din Legea recunostintei "
     "nr. 341/2004, cu modificarile si completarile ulterioare"},
    {9, "08", "Persoane cu handicap cu varsta de peste 18 ani, care nu realizeaza venituri"},
    {10, "23",
     "Persoanele incluse in programele nationale de sanatate stabilite de Ministerul Sanatatii, "
     "pana la vindecarea respectivei afectiuni, daca nu realizeaza venituri din munca, pensie sau "
     "din alte resurse"},
    {11, "14",
     "Persoanele care fac parte dintr-o familie care are dreptul la ajutor social, potrivit Legii "
     "nr. 416/2001 privind venitul minim garantat, cu modificarile si completarile ulterioare"},
    {12, "06", "Somer sau beneficiar alocatie de sprijin"},
    {13, "21", "Alte (ex. magistrati-judecatori, procurori, etc.)"},
    {14, "02",
     "Copil incredintat sau dat in plasament unui serviciu public specializat ori unui organism "
     "privat autorizat"},
    {15, "05", "Pensionar de invaliditate"},
    {16, "10",
     "PERSOANE PERSECUTATE din motive politice: Persoanele ale caror drepturi sunt stabilite prin "
     "Decretul-Lege nr. 118/1990"},
    {17, "13.2", "Pensionari cu venituri din pensii care depasesc 740 lei"},
    {18, "15.1",
     "Persoane ce executa o pedeapsa privativa de libertate sau se afla in arest preventiv, precum "
     "si cele care se afla in executarea masurilor prevazute la art. 105, 113 si 114 din Codul "
     "penal"},
    {19, "16", "Liber profesionisti"},
    {20, "17",
     "Persoane care au dobandit calitatea de asigurat in baza contributiei la asigurarile de "
     "sanitate stabilite in raport cu venitul din agricultura"},
    {21, "18", "Persoane institutionalizate in centre de ingrijire si asistenta"},
    {22, "19",
     "Persoane ale caror drepturi sunt stabilite prin Legea nr. 309/2002 privind recunoasterea si "
     "acordarea unor drepturi persoanelor care au efectuat stagiul militar in cadrul Directiei "
     "Generate a Serviciului Muncii in perioada 1950-1961"},
    {23, "20",
     "Tinerii cu varsta de pana la 26 de ani care provin din sistemul de protectie a copilului si "
     "nu realizeaza venituri din munca sau nu sunt beneficiari de ajutor social acordat in temeiul "
     "Legii nr. 416/2001 privind venitul minim garantat"},
    {24, "24.1",
     "Strainii aflati in centrele de cazare in vederea returnarii ori expulzarii, precum si cei "
     "care sunt victime ale traficului de persoane, care se afla in timpul procedurilor necesare "
     "stabilirii identitatii si sunt cazati in centrele special amenajate"},
    {25, "24.2",
     "Persoanele cetateni romani, care sunt victime ale traficului de persoane, pentru o perioada "
     "de cel mult 12 luni"},
    {26, "25", "Lucratori migranti, cu domiciliul sau resedinta in Romania"},
    {27, "26", "Persoane cu venituri din chirii"},
    {28, "27", "Persoane cu venituri din dividende"},
    {29, "28", "Persoane cu venituri din drepturi de proprietate intelectuala"},
    {30, "29",
     "Persoane care realizeaza alte venituri impozabile reglementate de Legea nr. 571/2003 privind "
     "Codul Fiscal, cu modificarile si completarile ulterioare, art. 257 lit. f) din Legea nr. "
     "95/2006 privind reforma in domeniul sanatatii"},
    {31, "30", "Persoane care se asigura facultativ"},
    {32, "31.1",
     "Persoane care se afla in concediu si indemnizatie crestere copil pana la varsta de 2 ani si "
     "in cazul copil cu handicap, pana la varsta de 3 ani sau se afla in concediu si indemnizatie "
     "crestere copil cu handicap cu varsta cuprinsa intre 3 si 7 ani;"},
    {33, "32",
     "Persoanele asigurate potrivit art. 259 alin.9 din Legea nr. 95/2006, cu modificarile si "
     "completarile ulterioare"},
    {34, "33",
     "Strainii carora li s-a acordat una dintre formele de protectie stabilita de Legea nr. "
     "122/2006 privind azilul in Romania, cu modificarile si completarile ulterioare"},
    {35, "34",
     "Personalul monahal al cultelor recunoscute, aflat in evidenta Secretariatului de Stat pentru "
     "Culte"},
    {36, "35",
     "Persoanele ale caror drepturi sunt stabilite prin Legea nr. 51/1993 privind acordarea unor "
     "drepturi magistratilorcare au fost inlaturati din justitie pentru considerente politice in "
     "perioada anilor 1945 -1989, cu modificarile ulterioare"},
}};
constexpr std::array<ProcedureName, 11> kProcedureNames{{
    {"CodProcedura2011='C00101'", "EXAMENUL OFTALMOLOGIC"},
    {"CodProcedura2011='G03602'", "ALTE TIPURI DE TRANSPLANT PULMONAR"},
    {"CodProcedura2011='P01201'", "ALTE PROCEDURI TEGUMENTARE DE FOTOTERAPIE"},
    {"CodProcedura2011='H10303'", "REZECTIA UNEI TUMORI DE GLOMUS CAROTIC >= 5 CM IN DIAMETRU"},
    {"CodProcedura2011='H10304'",
     "REZECTIA UNEI TUMORI DE GLOMUS CAROTIC >= 5 CM IN DIAMETRU CU REPARAREA ARTERELOR CAROTIDE"},
    {"CodProcedura2011='R00101'", "CHIMIOTERAPIA, ADMINISTRAREA INTRAVENOASA CU DURATA <=1 ORA"},
    {"CodProcedura2011='R00102'",
     "CHIMIOTERAPIA, ADMINISTRAREA INTRAVENOASA CU DURATA >1 SI <=6 ORE"},
    {"CodProcedura2011='G05003'", "SUPORT VENTILATOR CONTINUU <=24 ORE"},
    {"CodProcedura2011='G05004'", "SUPORT VENTILATOR CONTINUU > 24 SI < 96"},
    {"CodProcedura2011='G05005'", "SUPORT VENTILATOR CONTINUU >= 96 ORE"},
    {"CodProcedura2011='T07510'", "STUDII RADIOIZOTOPICE DE TRANSPORT AL LCR"},
}};
constexpr std::array<ServiceType, 31> kServiceTypes{{
    {1, "Hemodializa in insuficienta renala cronica"},
    {2, "Monitorizarea dializei peritoneale"},
    {3, "Radioterapie"},
    {4, "Chimioterapie"},
    {5, "Monitorizare bolnavi HIV/SIDA"},
    {6, "Litotritie"},
    {7, "Implant de cristalin"},
    {8, "Intrerupere de sarcina cu recomandare medicala"},
    {9,
     "Servicii medicale de oftalmologie (evisceratie, orjelet, glaucom, pterigion, "
     "entropion,strabism, crioaplicatie, electrorezectie)"},
    {10,
     "Servicii medicale ortopedie (halux valgus, artroscopie genunchi, chist sinovial, Dupuytren, "
     "bursita genunchi, bursita cot, ruptura chist sinovial picior, sectiune tendoane picior, "
     "sectiune tendoane mana, amputatie deget mana, chist sinovial picior)"},
    {11,
     "Servicii medicale ORL (rezectie septala, amigdalectomie, adenoidectomie, excizie formatiune "
     "tumorala, polipectomie nazala)"},
    {12, "Servicii medicale flebologie (operatie flebologie)"},
    {13, "Rahianestezie"},
    {14, "Anestezie generala inhalatorie"},
    {15, "Anestezie de contact si infiltratie"},
    {16, "Anestezie locoregionala de infiltratie"},
    {17, "Anestezie locala"},
    {18, "Anestezie generala"},
    {19,
     "Chirurgie maxilo-faciala/chirurgie orodentara Odontectomie (molar inclus, molar semiinclus, "
     "canin inclus, canin semiinclus), regularizare creasta hemiarcada, tratament hiperostoza "
     "tuberozitara"},
    {20,
     "Tratamentul hiperplaziei mucoasei tuberozitare, excizia hiperplaziei de mucoasa, extirparea "
     "formatiunilor tumorale (osoase - de parti moi), adancirea santului vestibular sau lingual, "
     "superior sau inferior, alveoloplastie, rezectie apicala cu obturatie/fara obturatie, "
     "amputatie radiculara, premolarizare, metoda chirurgicala ortodontica (tunelizare): dinti "
     "ectopici, dinti din focarul de fractura, excizia bridelor"},
    {21,
     "Tratamentul hiperplaziei mucoasei tuberozitare, excizia hiperplaziei de mucoasa, extirparea "
     "formatiunilor tumorale (osoase - de parti moi), adancirea santului vestibular sau lingual, "
     "superior sau inferior, alveoloplastie, rezectie apicala cu obturatie/fara obturatie, "
     "amputatie radiculara, premolarizare, metoda chirurgicala ortodontica (tunelizare): operatie "
     "cu lambou"},
    {22,
     "Tratamentul hiperplaziei mucoasei tuberozitare, excizia hiperplaziei de mucoasa, extirparea "
     "formatiunilor tumorale (osoase - de parti moi), adancirea santului vestibular sau lingual, "
     "superior sau inferior, alveoloplastie, rezectie apicala cu obturatie/fara obturatie, "
     "amputatie radiculara, premolarizare, metoda chirurgicala ortodontica (tunelizare): corectie "
     "fren, infiltratie trigeminala"},
    {23, "Amniocenteza"},
    {24, "Biopsie de vilozitati coriale"},
    {25, "Radioterapie cu ortovoltaj /kilovoltal"},
    {26, "Radioterapie cu megavoltaj – cobaltoterapie"},
    {27, "Radioterapie cu megavoltaj – accelerator liniar 2 D"},
    {28, "Radioterapie cu megavoltaj – accelerator liniar 3 D"},
    {29, "Brahiterapie"},
    {30, "Servicii de mica chirurgie: tumorete, lipoame, plagi, abcese, chisturi"},
    {31, "Monitorizarea rezistentei la tratamentul retroviral"},
}};

// Opens the whole table, keyset and optimistic, for rows found by filter.
std::shared_ptr<ado::Recordset> OpenForUpdate(std::string_view sql) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open(sql, SharedConnection(), ado::adOpenKeyset, ado::adLockOptimistic);
    return rs;
}

}  // namespace

bool Connection::CategorieAsigurat_Update() {
    return WithHandler([] {
        TransactionScope transaction(true);
        auto rs = OpenForUpdate(
            "SELECT a.IdCategorieAsiguratCNAS, a.DenCategorieAsiguratCNAS, a.CodCategorieAsigurat "
            "FROM Lista_CategorieAsiguratCNAS a");
        for (const InsuranceCategory& category : kInsuranceCategories) {
            rs->Filter("IdCategorieAsiguratCNAS=" + std::to_string(category.id));
            if (rs->Eof()) {
                rs->AddNew();
                rs->Fields("IdCategorieAsiguratCNAS") = category.id;
                rs->Fields("CodCategorieAsigurat") = category.code;
                rs->Fields("DenCategorieAsiguratCNAS") = category.name;
                rs->Update();
            } else {
                // A stored category with a code keeps its code and its name.
                const automation::Variant code = rs->Fields("CodCategorieAsigurat").Value();
                if (code.IsNull() || code.ToString().empty()) {
                    rs->Fields("CodCategorieAsigurat") = category.code;
                    rs->Fields("DenCategorieAsiguratCNAS") = category.name;
                    rs->Update();
                }
            }
            rs->Filter(ado::adFilterNone);
        }
        rs->Close();
        transaction.Commit();
        return true;
    });
}

bool Connection::Proceduri_Update() {
    return WithHandler([] {
        TransactionScope transaction(true);
        auto rs = OpenForUpdate(
            "SELECT a.IdProcedura, a.CodProcedura2011, a.DenProcedura FROM Lista_Proceduri a");
        for (const ProcedureName& procedure : kProcedureNames) {
            rs->Filter(procedure.filter);
            if (!rs->Eof()) {
                rs->Fields("DenProcedura") = procedure.name;
                rs->Update();
            }
            rs->Filter(ado::adFilterNone);
        }
        rs->Close();
        transaction.Commit();
        return true;
    });
}

bool Connection::TipServiciu_Update() {
    return WithHandler([] {
        TransactionScope transaction(true);
        auto rs =
            OpenForUpdate("SELECT a.IdTipServiciu, a.DenTipServiciu FROM Lista_TipServicii a");
        for (const ServiceType& service : kServiceTypes) {
            rs->Filter("IdTipServiciu=" + std::to_string(service.id));
            if (rs->Eof()) {
                rs->AddNew();
                rs->Fields("IdTipServiciu") = service.id;
            }
            rs->Fields("DenTipServiciu") = service.name;
            rs->Update();
            rs->Filter(ado::adFilterNone);
        }
        rs->Close();
        transaction.Commit();
        return true;
    });
}

}  // namespace tarvelin
