#pragma once
// A loaded PDF document: its header line, its cross-reference table (which owns every indirect
// object), its trailer, the structure found at load time (catalog, form dictionary, page-tree
// root) and three catalogues: form fields, image XObjects and signature placeholders. Writes
// itself as a complete new file and appends copies of another document page by page.
#include "pdf/UCamposPDF.h"
#include "pdf/UTablaRefCru.h"

class TInfoImagenPDF final : public TObjetoPDF {
public:
    static constexpr TClaseObjeto kClase = TClaseObjeto::InfoImagen;
    TInfoImagenPDF(TFlujo* flujo, TReferencia* entrada) : TObjetoPDF(kClase), FFlujo(flujo), FEntrada(entrada) {}
    void escribir(QByteArray& salida) override;
    PObjeto copiar(const TTablaRefCru& tabla) const override;

    QByteArray nombre;  // im0, im1, ...
    int32_t ancho = -1;
    int32_t alto = -1;
    TFlujo* flujo() const { return FFlujo; }
    TReferencia* entrada() const { return FEntrada; }

private:
    TFlujo* FFlujo;
    TReferencia* FEntrada;
};

class TImagenesPDF {
public:
    void agregar(std::unique_ptr<TInfoImagenPDF> info);
    void fusionar(TImagenesPDF& otras);
    TInfoImagenPDF* buscar(const QByteArray& nombre) { return static_cast<TInfoImagenPDF*>(FIndice.obtener(nombre)); }
    int cantidad() const { return int(FImagenes.size()); }

private:
    std::vector<std::unique_ptr<TInfoImagenPDF>> FImagenes;
    THashObj FIndice;
};

// A signature placeholder: an indirect dictionary whose Firma is the name Libre.
class TInfoFirma final : public TObjetoPDF {
public:
    static constexpr TClaseObjeto kClase = TClaseObjeto::InfoFirma;
    // Reads the placeholder's name (Nombre); fails when it is not a string or is empty.
    TInfoFirma(TDiccionario* diccionario, TReferencia* entrada);
    void escribir(QByteArray& salida) override;
    PObjeto copiar(const TTablaRefCru& tabla) const override;

    const QByteArray& nombre() const { return FNombre; }
    // The decoded Contenido string, empty when absent; fails when it is not a string.
    QByteArray contenido() const;
    TDiccionario* diccionario() const { return FDiccionario; }
    TReferencia* entrada() const { return FEntrada; }

private:
    QByteArray FNombre;
    TDiccionario* FDiccionario;
    TReferencia* FEntrada;
};

class TFirmasPDF {
public:
    void agregar(std::unique_ptr<TInfoFirma> info);
    TInfoFirma* buscar(const QByteArray& nombre) { return static_cast<TInfoFirma*>(FIndice.obtener(nombre)); }
    // Takes the placeholders of `otras` that have no content; the rest only leave the catalogue.
    void fusionarVacias(TFirmasPDF& otras);
    int cantidad() const { return int(FFirmas.size()); }

private:
    std::vector<std::unique_ptr<TInfoFirma>> FFirmas;
    THashObj FIndice;
};

class TPDF final : public TObjetoPDF {
public:
    static constexpr TClaseObjeto kClase = TClaseObjeto::PDF;
    // Takes both; finds the structure and builds the catalogues, failing on a malformed document.
    TPDF(std::unique_ptr<TTablaRefCru> tabla, std::unique_ptr<TTrailer> trailer);
    ~TPDF() override;
    // The whole file: header, objects, one cross-reference section, trailer.
    void escribir(QByteArray& salida) override;
    PObjeto copiar(const TTablaRefCru& tabla) const override;
    std::unique_ptr<TPDF> copiarDocumento() const;
    // Appends copies of `otro` `veces` times, before this document's pages or after them.
    void anexar(const TPDF& otro, int veces, bool alPrincipio);
    // The page dictionaries in page order (the leaves of the page tree), for callers that add
    // content to pages: new objects go in through tabla().agregarObjeto.
    std::vector<TDiccionario*> listaPaginas() const;

    QByteArray cabecera;
    // The bytes of the files this document was read from and took pages of: about what it writes,
    // so that the output is sized once instead of growing (and being copied) many times.
    int64_t bytesLeidos() const { return FBytesLeidos; }
    void ponerBytesLeidos(int64_t n) { FBytesLeidos = n; }
    TTablaRefCru& tabla() const { return *FTabla; }
    TTrailer& trailer() const { return *FTrailer; }
    TDiccionario* raiz() const { return FRaiz; }
    TDiccionario* acroForm() const { return FAcroForm; }
    TDiccionario* paginas() const { return FPaginas; }
    TCamposPDF& campos() const { return *FCampos; }
    TImagenesPDF& imagenes() const { return *FImagenes; }
    TFirmasPDF& firmas() const { return *FFirmas; }

private:
    void leerCampos();
    void tomarAcroForm(TPDF& copia);

    std::unique_ptr<TTablaRefCru> FTabla;
    std::unique_ptr<TTrailer> FTrailer;
    TDiccionario* FRaiz = nullptr;
    TDiccionario* FAcroForm = nullptr;
    TDiccionario* FPaginas = nullptr;
    std::unique_ptr<TCamposPDF> FCampos;
    std::unique_ptr<TImagenesPDF> FImagenes;
    std::unique_ptr<TFirmasPDF> FFirmas;
    int64_t FBytesLeidos = 0;
};
