#pragma once
// The converter's command document "comApp": the file through which the program and the PDF
// converter talk during one printout. The program writes the list of page files to convert
// (workPaths/inFiles/inFile) and reads the converter's answer (response/state and response/error);
// the rest of the vocabulary belongs to the converter and is bound so that it can be reached.
//
// Every class is a handle on one element of the common element binding (UNodoXML.h): a child is
// created, empty, when first touched (a getter creates it too), so a written file holds its
// elements in the order the writer first touched them. All values are text.
#include "common/UNodoXML.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

// A getter and a setter for the text child of that element name.
#define ZERIVA_TEXTO_COMAPP(Nombre, elemento)                                    \
    QString Get_##Nombre() const { return TextoHijo(QStringLiteral(elemento)); } \
    void Set_##Nombre(const QString& v) const { SetTextoHijo(QStringLiteral(elemento), v); }

class TXMLConfType : public TNodoXML {
public:
    using TNodoXML::TNodoXML;
    ZERIVA_TEXTO_COMAPP(Lang, "lang")
    ZERIVA_TEXTO_COMAPP(Theme, "theme")
    ZERIVA_TEXTO_COMAPP(ResponseType, "responseType")
};

class TXMLParamsType : public TNodoXML {
public:
    using TNodoXML::TNodoXML;
    ZERIVA_TEXTO_COMAPP(Type, "type")
    ZERIVA_TEXTO_COMAPP(Action, "action")
};

// The page files to convert: a collection of text items "inFile" (file paths).
class TXMLInFilesType : public TColeccionXML {
public:
    TXMLInFilesType() = default;
    explicit TXMLInFilesType(const QDomElement& e) : TColeccionXML(e, QStringLiteral("inFile")) {}
    QString Get_InFile(int i) const { return TextoElemento(Item(i)); }
    void Set_InFile(int i, const QString& v) const { SetTextoElemento(Item(i), v); }
    QDomElement Add(const QString& texto) const {
        QDomElement e = AddItem();
        SetTextoElemento(e, texto);
        return e;
    }
    QDomElement Insert(int i, const QString& texto) const {
        QDomElement e = InsertItem(i);
        SetTextoElemento(e, texto);
        return e;
    }
};

// A content given inline: its text, with the attribute "format".
class TXMLInContentType : public TNodoXML {
public:
    using TNodoXML::TNodoXML;
    QString Get_Format() const { return FElemento.attribute(QStringLiteral("format")); }
    void Set_Format(const QString& v) const { QDomElement(FElemento).setAttribute(QStringLiteral("format"), v); }
    QString Get_Text() const { return TextoElemento(FElemento); }
    void Set_Text(const QString& v) const { SetTextoElemento(FElemento, v); }
};

class TXMLInContentsType : public TColeccionXML {
public:
    TXMLInContentsType() = default;
    explicit TXMLInContentsType(const QDomElement& e) : TColeccionXML(e, QStringLiteral("inContent")) {}
    TXMLInContentType Get_InContent(int i) const { return TXMLInContentType(Item(i)); }
    TXMLInContentType Add() const { return TXMLInContentType(AddItem()); }
    TXMLInContentType Insert(int i) const { return TXMLInContentType(InsertItem(i)); }
};

class TXMLWorkPathsType : public TNodoXML {
public:
    using TNodoXML::TNodoXML;
    TXMLInFilesType Get_InFiles() const { return TXMLInFilesType(Hijo(QStringLiteral("inFiles"))); }
    TXMLInContentsType Get_InContents() const { return TXMLInContentsType(Hijo(QStringLiteral("inContents"))); }
    ZERIVA_TEXTO_COMAPP(InDir, "inDir")
    ZERIVA_TEXTO_COMAPP(InstancesDir, "instancesDir")
    ZERIVA_TEXTO_COMAPP(OutFile, "outFile")
    ZERIVA_TEXTO_COMAPP(OutDir, "outDir")
};

class TXMLAppPathsType : public TNodoXML {
public:
    using TNodoXML::TNodoXML;
    ZERIVA_TEXTO_COMAPP(Jre, "jre")
    ZERIVA_TEXTO_COMAPP(Gent, "gent")
    ZERIVA_TEXTO_COMAPP(ControlPanel, "controlPanel")
    ZERIVA_TEXTO_COMAPP(SignInterface, "signInterface")
    ZERIVA_TEXTO_COMAPP(SaveInterface, "saveInterface")
    ZERIVA_TEXTO_COMAPP(SignDOC, "signDOC")
    ZERIVA_TEXTO_COMAPP(SignDOCjar, "signDOCjar")
    ZERIVA_TEXTO_COMAPP(SavePDFjar, "savePDFjar")
};

class TXMLPdfType : public TNodoXML {
public:
    using TNodoXML::TNodoXML;
    ZERIVA_TEXTO_COMAPP(Pages, "pages")
    ZERIVA_TEXTO_COMAPP(Pagewidth, "pagewidth")
    ZERIVA_TEXTO_COMAPP(Pageheight, "pageheight")
};

class TXMLDataType : public TNodoXML {
public:
    using TNodoXML::TNodoXML;
    ZERIVA_TEXTO_COMAPP(Date, "date")
    ZERIVA_TEXTO_COMAPP(Nif, "nif")
    ZERIVA_TEXTO_COMAPP(Charge, "charge")
    ZERIVA_TEXTO_COMAPP(Organization, "organization")
    ZERIVA_TEXTO_COMAPP(Reason, "reason")
};

class TXMLAspectType : public TNodoXML {
public:
    using TNodoXML::TNodoXML;
    ZERIVA_TEXTO_COMAPP(Units, "units")
    ZERIVA_TEXTO_COMAPP(Width, "width")
    ZERIVA_TEXTO_COMAPP(Height, "height")
    ZERIVA_TEXTO_COMAPP(PosX, "posX")
    ZERIVA_TEXTO_COMAPP(PosY, "posY")
    ZERIVA_TEXTO_COMAPP(Rotation, "rotation")
    ZERIVA_TEXTO_COMAPP(Image, "image")
};

class TXMLSignatureType : public TNodoXML {
public:
    using TNodoXML::TNodoXML;
    ZERIVA_TEXTO_COMAPP(Visible, "visible")
    ZERIVA_TEXTO_COMAPP(Page, "page")
    TXMLDataType Get_Data() const { return TXMLDataType(Hijo(QStringLiteral("data"))); }
    TXMLAspectType Get_Aspect() const { return TXMLAspectType(Hijo(QStringLiteral("aspect"))); }
};

class TXMLSignaturePDFType : public TNodoXML {
public:
    using TNodoXML::TNodoXML;
    TXMLPdfType Get_Pdf() const { return TXMLPdfType(Hijo(QStringLiteral("pdf"))); }
    TXMLSignatureType Get_Signature() const { return TXMLSignatureType(Hijo(QStringLiteral("signature"))); }
};

class TXMLSavePDFType : public TNodoXML {
public:
    using TNodoXML::TNodoXML;
    ZERIVA_TEXTO_COMAPP(Position, "position")
    ZERIVA_TEXTO_COMAPP(Width, "width")
    ZERIVA_TEXTO_COMAPP(Height, "height")
    ZERIVA_TEXTO_COMAPP(PosX, "posX")
    ZERIVA_TEXTO_COMAPP(PosY, "posY")
    ZERIVA_TEXTO_COMAPP(Color, "color")
    ZERIVA_TEXTO_COMAPP(Image, "image")
    ZERIVA_TEXTO_COMAPP(Text, "text")
};

class TXMLErrorType : public TNodoXML {
public:
    using TNodoXML::TNodoXML;
    ZERIVA_TEXTO_COMAPP(Code, "code")
    ZERIVA_TEXTO_COMAPP(Description, "description")
    ZERIVA_TEXTO_COMAPP(Detail, "detail")
};

class TXMLResultType : public TNodoXML {
public:
    using TNodoXML::TNodoXML;
    ZERIVA_TEXTO_COMAPP(Type, "type")
    ZERIVA_TEXTO_COMAPP(Ext, "ext")
    ZERIVA_TEXTO_COMAPP(Content, "content")
};

class TXMLResponseType : public TNodoXML {
public:
    using TNodoXML::TNodoXML;
    ZERIVA_TEXTO_COMAPP(State, "state")
    TXMLErrorType Get_Error() const { return TXMLErrorType(Hijo(QStringLiteral("error"))); }
    TXMLResultType Get_Result() const { return TXMLResultType(Hijo(QStringLiteral("result"))); }
};

class TXMLComAppType : public TNodoXML {
public:
    using TNodoXML::TNodoXML;
    TXMLConfType Get_Conf() const { return TXMLConfType(Hijo(QStringLiteral("conf"))); }
    TXMLParamsType Get_Params() const { return TXMLParamsType(Hijo(QStringLiteral("params"))); }
    TXMLWorkPathsType Get_WorkPaths() const { return TXMLWorkPathsType(Hijo(QStringLiteral("workPaths"))); }
    TXMLAppPathsType Get_AppPaths() const { return TXMLAppPathsType(Hijo(QStringLiteral("appPaths"))); }
    TXMLSignaturePDFType Get_SignaturePDF() const { return TXMLSignaturePDFType(Hijo(QStringLiteral("signaturePDF"))); }
    ZERIVA_TEXTO_COMAPP(SignatureXMLZIP, "signatureXMLZIP")
    TXMLSavePDFType Get_SavePDF() const { return TXMLSavePDFType(Hijo(QStringLiteral("savePDF"))); }
    TXMLResponseType Get_Response() const { return TXMLResponseType(Hijo(QStringLiteral("response"))); }
};

#undef ZERIVA_TEXTO_COMAPP

// Binds the document's root element "comApp"; raises std::runtime_error when the document has
// another root.
TXMLComAppType GetComApp(QDomDocument& doc);
