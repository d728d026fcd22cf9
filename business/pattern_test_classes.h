// Small classes of the pattern over the test's own tables, so that the pattern's tests
// need no nomenclature: a unit (header, table Unitate) owning its rooms (rows, table
// Camera, collection ListaCamere), and its list Unitati. They use the field table's features
// the way the library's classes do: required texts, blanks other than the type's, a
// column stored as Null when read as a blank, a column derived from another field, a
// joined display text, grid selections, Save messages and a unique index per table.
// Tests only; use on the test's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "business/child_slot.h"
#include "business/editable_header.h"
#include "business/editable_row.h"
#include "business/list_collection.h"
#include "business/row_collection.h"

namespace pattern_test {

// Run in this order, each index after its table. Unitate.IdJudet defaults to -1, matching that
// field's blank. TipFinantare gets one row, id 1, for the rooms' join to find. Camera_CodNumar
// lets two units reuse one code and number, but one unit may not repeat them.
inline constexpr const char* kTables[] = {
    "CREATE TABLE Unitate (IdUnitate INTEGER PRIMARY KEY AUTOINCREMENT, Cod TEXT(10) COLLATE "
    "NOCASE NOT NULL, Denumire TEXT(255) COLLATE NOCASE NOT NULL, CUI TEXT(20) COLLATE NOCASE, "
    "IdJudet LONG NOT NULL DEFAULT -1, NumarPaturi LONG NOT NULL DEFAULT 0, IsPublic YESNO NOT "
    "NULL DEFAULT 0, Implicit YESNO NOT NULL DEFAULT 0)",
    "CREATE UNIQUE INDEX Unitate_Cod ON Unitate (Cod)",
    "CREATE TABLE TipFinantare (IdTipFinantare LONG PRIMARY KEY, DenTipFinantare TEXT COLLATE "
    "NOCASE)",
    "CREATE TABLE Camera (IdCamera INTEGER PRIMARY KEY AUTOINCREMENT, IdUnitate LONG NOT NULL, "
    "CodCamera TEXT(10) COLLATE NOCASE NOT NULL, Numar LONG NOT NULL DEFAULT 0, IdTipFinantare "
    "LONG, Implicit YESNO NOT NULL DEFAULT 0, IdTip LONG)",
    "CREATE UNIQUE INDEX Camera_CodNumar ON Camera (IdUnitate, CodCamera, Numar)",
    "INSERT INTO TipFinantare VALUES (1, 'Buget')",
};

// Each table's saveMessages pairs one of these texts with "duplicate values"; this one is
// Unitate's and the next is Camera's, and each table carries a unique index.
inline constexpr const char* kDuplicateUnit = "Unitatea exista deja.";
inline constexpr const char* kDuplicateRoom = "Exista camere duplicat - cod si numar!";

using automation::Variant;
using tarvelin::FieldKind;
using tarvelin::FieldTable;

// IdCod and the two Den texts have no column in Camera. IdCod is read as clng(CodCamera) by
// ListaCamere's query, DenTipFinantare comes from that query's join, and DenTip is filled in
// AfterReadRelated.
struct CameraFields {
    int32_t IdCamera;
    int32_t IdUnitate;
    // The number whose decimal text is CodCamera; -1 is its blank.
    int32_t IdCod;
    std::string CodCamera;
    int32_t Numar;
    int32_t IdTipFinantare;
    std::string DenTipFinantare;
    bool Implicit;
    int32_t IdTip;
    std::string DenTip;
};

// A room row: accessors read d_ directly, and every setter but SetIdCamera goes through Let.
class Camera : public tarvelin::EditableRow<Camera, CameraFields> {
  public:
    // The one-row query reads CodCamera but neither IdCod nor DenTipFinantare; only ListaCamere's
    // query returns those two.
    static void Describe(FieldTable<CameraFields>& t) {
        using D = CameraFields;
        t.className = "Camera";
        t.ownTable = "Camera";
        t.ownRowSql =
            "SELECT a.IdCamera, a.IdUnitate, a.CodCamera, a.Numar, a.IdTipFinantare, "
            "a.Implicit, a.IdTip FROM Camera a WHERE a.IdCamera=?";
        t.saveMessages = {{"duplicate values", kDuplicateRoom}};
        // Neither IdCamera nor IdUnitate gets a control below; IdUnitate also names the parent in
        // Identifier.
        t.Field("IdCamera", &D::IdCamera, FieldKind::ReadOnly).Stored();
        t.Field("IdUnitate", &D::IdUnitate, FieldKind::StoreOnly).Stored();
        // The code is stored as the plain decimal text of the number.
        t.Field("IdCod", &D::IdCod)
            .Blank(-1)
            .StoredAs("CodCamera",
                      [](const D& d) -> std::optional<Variant> {
                          // For IdCod 12 this writes the text "12" to CodCamera; a blank -1 would
                          // give "-1", a value the rule below reports.
                          return Variant(std::to_string(d.IdCod));
                      })
            .Rule("Campul Cod trebuie completat.", [](const D& d) { return d.IdCod == -1; });
        // CodCamera is not marked Stored itself; its column takes the value from IdCod's StoredAs
        // above.
        t.Field("CodCamera", &D::CodCamera, FieldKind::StoreOnly);
        // The rule fires only on -1; the column's default of 0 passes it.
        t.Field("Numar", &D::Numar)
            .Stored()
            .Rule("Campul Numar trebuie completat.", [](const D& d) { return d.Numar == -1; });
        // The only optional reference here: it has no rule, and its column is nullable in kTables,
        // so a blank -1 and a Null in the table stand for the same thing.
        t.Field("IdTipFinantare", &D::IdTipFinantare)
            .Blank(-1)
            .Stored()
            .BlankAsNull()
            .NullAsBlank();
        // Filled by the LEFT JOIN in ListaCamere's query, which yields Null for a room with no
        // financing type.
        t.Field("DenTipFinantare", &D::DenTipFinantare, FieldKind::ReadOnly).NullAsBlank();
        t.Field("Implicit", &D::Implicit).Stored();
        // This column is nullable too, but unlike IdTipFinantare a blank -1 breaks its rule.
        t.Field("IdTip", &D::IdTip)
            .Blank(-1)
            .Stored()
            .NullAsBlank()
            .Rule("Campul Tip trebuie completat.", [](const D& d) { return d.IdTip == -1; });
        // No query reads DenTip; AfterReadRelated computes it.
        t.Field("DenTip", &D::DenTip, FieldKind::ReadOnly).NotLoaded();
        // IdUnitate, named as the parent here, is also the column ListaCamere's query filters on.
        t.Identifier("IdCamera").Parent("IdUnitate");
        // Each Selection pairs an id field with the text shown for it; for example, cmbTip shows
        // DenTip for IdTip.
        t.Control("ctlCod", "IdCod")
            .Control("ctlNumar", "Numar")
            .Selection("cmbTipFinantare", "IdTipFinantare", "DenTipFinantare")
            .Control("chkImplicit", "Implicit")
            .Selection("cmbTip", "IdTip", "DenTip");
    }

    int32_t IdCamera() const { return d_.IdCamera; }
    // Unlike the other setters, this one writes through Store rather than Let.
    void SetIdCamera(int32_t value) { Store(&Data::IdCamera, value); }
    int32_t IdUnitate() const { return d_.IdUnitate; }
    void IdUnitate(int32_t value) { Let(&Data::IdUnitate, value); }
    int32_t IdCod() const { return d_.IdCod; }
    void IdCod(int32_t value) { Let(&Data::IdCod, value); }
    const std::string& CodCamera() const { return d_.CodCamera; }
    int32_t Numar() const { return d_.Numar; }
    void Numar(int32_t value) { Let(&Data::Numar, value); }
    int32_t IdTipFinantare() const { return d_.IdTipFinantare; }
    void IdTipFinantare(int32_t value) { Let(&Data::IdTipFinantare, value); }
    const std::string& DenTipFinantare() const { return d_.DenTipFinantare; }
    bool Implicit() const { return d_.Implicit; }
    void Implicit(bool value) { Let(&Data::Implicit, value); }
    int32_t IdTip() const { return d_.IdTip; }
    void IdTip(int32_t value) { Let(&Data::IdTip, value); }
    const std::string& DenTip() const { return d_.DenTip; }

  protected:
    // For IdTip 3 this gives "Tip 3"; a blank IdTip of -1 gives "Tip -1".
    void AfterReadRelated() override { d_.DenTip = "Tip " + std::to_string(d_.IdTip); }
};

// The rooms of one unit, which RelatedSql reads in IdCamera order.
class ListaCamere : public tarvelin::RowCollection<Camera> {
  public:
    // A new room under sKey, as the library's collections build theirs.
    std::shared_ptr<Camera> Add(int32_t idCamera, int32_t idUnitate, int32_t idCod, int32_t numar,
                                int32_t idTipFinantare, bool implicit, int32_t idTip,
                                const std::string& sKey = "") {
        // CodCamera has no setter, so only IdCod is given; the code's text comes from IdCod when
        // the row is stored.
        auto row = std::make_shared<Camera>();
        row->SetIdCamera(idCamera);
        row->IdUnitate(idUnitate);
        row->IdCod(idCod);
        row->Numar(numar);
        row->IdTipFinantare(idTipFinantare);
        row->Implicit(implicit);
        row->IdTip(idTip);
        return AddBuilt(std::move(row), sKey);
    }

  protected:
    std::string RelatedSql() const override {
        // clng turns the stored text back into IdCod, so "12" becomes 12. The LEFT JOIN keeps
        // rooms that have no financing type, and the ? takes the unit's id.
        return "SELECT a.IdCamera, a.IdUnitate, clng(a.CodCamera) As IdCod, a.CodCamera, "
               "a.Numar, a.IdTipFinantare, c.DenTipFinantare, a.Implicit, a.IdTip FROM Camera "
               "AS a LEFT JOIN TipFinantare AS c ON a.IdTipFinantare = c.IdTipFinantare WHERE "
               "a.IdUnitate=? Order By a.IdCamera";
    }
};

// Unitati needs this name before Unitate, whose base in turn takes Unitati, is defined.
class Unitate;
// The list type LoadList returns; it adds nothing to ListCollection.
class Unitati : public tarvelin::ListCollection<Unitate> {};

struct UnitateFields {
    int32_t IdUnitate;
    std::string Cod;
    std::string Denumire;
    std::string CUI;
    int32_t IdJudet;
    int32_t NumarPaturi;
    bool IsPublic;
    bool Implicit;
};

// A unit header whose rooms sit in the Camere child slot.
class Unitate : public tarvelin::EditableHeader<Unitate, UnitateFields, Unitati> {
  public:
    // The trailing space and the absence of a WHERE let LoadList append its clause directly; an
    // empty clause lists every unit.
    static constexpr const char* kColumns =
        "SELECT a.IdUnitate, a.Cod, a.Denumire, a.CUI, a.IdJudet, a.NumarPaturi, a.IsPublic, "
        "a.Implicit FROM Unitate a ";

    // Every field here is Stored and has a control, except IdUnitate, which is stored but has no
    // control.
    static void Describe(FieldTable<UnitateFields>& t) {
        using D = UnitateFields;
        t.className = "Unitate";
        t.ownTable = "Unitate";
        t.ownRowSql =
            "SELECT a.IdUnitate, a.Cod, a.Denumire, a.CUI, a.IdJudet, a.NumarPaturi, "
            "a.IsPublic, a.Implicit FROM Unitate a WHERE a.IdUnitate=?";
        t.saveMessages = {{"duplicate values", kDuplicateUnit}};
        t.Field("IdUnitate", &D::IdUnitate, FieldKind::ReadOnly).Stored();
        // Allows at most 6 characters, though the column holds 10.
        t.Field("Cod", &D::Cod).Stored().Required(6, "Codul trebuie completat - maxim 6.");
        t.Field("Denumire", &D::Denumire).Stored().Required(255, "Denumirea trebuie completata.");
        // CUI is the only nullable text column of Unitate and is read as a blank when Null; its
        // limit of 10 is half the column's 20.
        t.Field("CUI", &D::CUI).Stored().NullAsBlank().Required(10, "CUI-ul trebuie completat.");
        // Blank -1 matches the column's DEFAULT -1, so a row inserted without IdJudet holds the
        // value this rule reports.
        t.Field("IdJudet", &D::IdJudet)
            .Blank(-1)
            .Stored()
            .Rule("Campul Judet trebuie completat.", [](const D& d) { return d.IdJudet == -1; });
        // NumarPaturi has no Blank call; the rule treats 0, the column's default, as not filled
        // in.
        t.Field("NumarPaturi", &D::NumarPaturi)
            .Stored()
            .Rule("Campul NumarPaturi trebuie completat.",
                  [](const D& d) { return d.NumarPaturi == 0; });
        t.Field("IsPublic", &D::IsPublic).Stored();
        t.Field("Implicit", &D::Implicit).Stored();
        t.Identifier("IdUnitate");
        t.Control("ctlCod", "Cod")
            .Control("ctlDenumire", "Denumire")
            .Control("ctlCUI", "CUI")
            .Control("cmbJudet", "IdJudet")
            .Control("ctlNumarPaturi", "NumarPaturi")
            .Control("chkIsPublic", "IsPublic")
            .Control("chkImplicit", "Implicit");
    }

    int32_t IdUnitate() const { return d_.IdUnitate; }
    const std::string& Cod() const { return d_.Cod; }
    // bNotMakeDirty is handed on to Let; the IsPublic and Implicit setters take no such flag.
    void Cod(const std::string& value, bool bNotMakeDirty = false) {
        Let(&Data::Cod, value, bNotMakeDirty);
    }
    const std::string& Denumire() const { return d_.Denumire; }
    void Denumire(const std::string& value, bool bNotMakeDirty = false) {
        Let(&Data::Denumire, value, bNotMakeDirty);
    }
    const std::string& CUI() const { return d_.CUI; }
    void CUI(const std::string& value, bool bNotMakeDirty = false) {
        Let(&Data::CUI, value, bNotMakeDirty);
    }
    int32_t IdJudet() const { return d_.IdJudet; }
    void IdJudet(int32_t value, bool bNotMakeDirty = false) {
        Let(&Data::IdJudet, value, bNotMakeDirty);
    }
    int32_t NumarPaturi() const { return d_.NumarPaturi; }
    void NumarPaturi(int32_t value, bool bNotMakeDirty = false) {
        Let(&Data::NumarPaturi, value, bNotMakeDirty);
    }
    bool IsPublic() const { return d_.IsPublic; }
    void IsPublic(bool value) { Let(&Data::IsPublic, value); }
    bool Implicit() const { return d_.Implicit; }
    void Implicit(bool value) { Let(&Data::Implicit, value); }
    // The rooms come through camere_, the slot named "Camere" on this unit.
    std::shared_ptr<ListaCamere> Camere() const { return camere_.Get(); }

    // GetChildren is passed on to LoadByIdentifier unchanged and is true by default.
    bool Load(int32_t id, bool GetChildren = true) { return LoadByIdentifier(id, GetChildren); }
    // With clause "WHERE a.IsPublic=0" the query becomes kColumns followed by that text.
    std::shared_ptr<Unitati> LoadList(const std::string& clause = "") const {
        return LoadListFrom(std::string(kColumns) + clause);
    }

  private:
    // Bound to *this when the unit is constructed, so each Unitate has a slot of its own.
    tarvelin::ChildSlot<ListaCamere> camere_{*this, "Camere"};
};

}  // namespace pattern_test
