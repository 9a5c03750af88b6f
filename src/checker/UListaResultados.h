#pragma once
// The checker's result list as a screen reader meets it: the rich-text viewer shows the headings
// and result lines with their icons, and this viewer also exposes each of them on the
// accessibility bus as an item of a list, its text as the name and what its icon says (correct,
// error, warning) as the description, since a reader cannot see the icon.
#include <QList>
#include <QString>
#include <QTextBrowser>

class TListaResultados : public QTextBrowser {
    Q_OBJECT
public:
    enum class TClase { Encabezado, Correcte, Error, Avis };
    struct TElemento {
        TClase clase;
        QString texto;   // as shown, without the leading blank of a line
        int bloque = 0;  // the paragraph of the document that shows it
    };

    explicit TListaResultados(QWidget* parent = nullptr);
    ~TListaResultados() override;

    // Texts in Spanish instead of Catalan.
    void AsignarEspanol(bool espanol) { FEspanol = espanol; }
    // A heading or line just written into paragraph `bloque`.
    void Anotar(TClase clase, const QString& texto, int bloque);
    // The list emptied (with the document).
    void Vaciar();

    const QList<TElemento>& Elementos() const { return FElementos; }
    // What the icon of the entry says.
    QString Descripcion(TClase clase) const;
    // The entry's place on the screen.
    QRect RectanguloGlobal(int indice) const;

private:
    QList<TElemento> FElementos;
    bool FEspanol = false;
};
