#pragma once
// The form fields of a document: one entry per top-level field of the form dictionary's Fields,
// with its kind worked out from its type and flags, and the three edits the library makes on
// fields (value, background colour, a new name when a document is appended to another).
#include "pdf/HashTables.h"
#include "pdf/UObjetoPDF.h"

class TInfoCampoPDF final : public TObjetoPDF {
public:
    static constexpr TClaseObjeto kClase = TClaseObjeto::InfoCampo;
    // Reads the name (T) and type (FT) of a field dictionary; fails when either is missing.
    explicit TInfoCampoPDF(TDiccionario* diccionario);
    void escribir(QByteArray& salida) override;
    PObjeto copiar(const TTablaRefCru& tabla) const override;

    const QByteArray& nombre() const { return FNombre; }
    const QByteArray& tipo() const { return FTipo; }
    const QByteArray& clase() const { return FClase; }
    TDiccionario* diccionario() const { return FDiccionario; }
    const std::vector<TDiccionario*>& hijos() const { return FHijos; }
    void agregarHijo(TDiccionario* d) { FHijos.push_back(d); }

    void calcularClase();
    bool esSoloIcono() const;
    uint32_t leerFlags() const;
    void ponerFlags(uint32_t flags);
    void ponerValor(const QByteArray& valor);
    void ponerFondo(double r, double g, double b);
    void quitarApariencias();
    // The field's name becomes `nuevo`; its T is rewritten as a literal string.
    void renombrar(const QByteArray& nuevo);
    // The suffix appended to the name in the encoding its T already has (PDFDocEncoding, UTF-16,
    // literal or hexadecimal), so that names that are not plain text stay readable.
    void anyadirSufijo(const QByteArray& sufijo);
    // The value name for `valor` from the Opt value, or nothing.
    static PObjeto nombreOpcion(const TObjetoPDF* opt, const QByteArray& valor);

private:
    QByteArray FNombre;
    QByteArray FTipo;
    QByteArray FClase;
    TDiccionario* FDiccionario;         // not owned
    std::vector<TDiccionario*> FHijos;  // not owned
};

class TCamposPDF {
public:
    void agregar(std::unique_ptr<TInfoCampoPDF> campo);
    TInfoCampoPDF* buscar(const QByteArray& nombre);
    void ponerValor(const QByteArray& nombre, const QByteArray& valor);
    void ponerFondo(const QByteArray& nombre, double r, double g, double b);
    // Moves every field of `otros` here, each renamed with the suffix; `otros` is left empty.
    void fusionar(TCamposPDF& otros, const QByteArray& sufijo);

    int cantidad() const { return int(FCampos.size()); }
    TInfoCampoPDF* campo(int i) const { return FCampos[size_t(i)].get(); }

private:
    std::vector<std::unique_ptr<TInfoCampoPDF>> FCampos;
    THashObj FIndice;
};
