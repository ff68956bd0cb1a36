// Writes the pseudo-locale's catalogue from the source catalogue: every
// message translated by pseudoText(), for lrelease to compile.
//
//   quillcast-pseudolocale SOURCE.ts LANGUAGE OUT.ts

#include "translations/PseudoText.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdio>

using namespace quillcast;

namespace {

struct Message
{
    QString source;
    QString comment;
    // Decides both whether readCatalogue collects the forms and whether writeCatalogue writes
    // numerusform elements or plain text.
    bool numerus = false;
    // The source catalogue's own forms of a text with a count (English:
    // one and other), which the source text alone does not give.
    QStringList forms;
};

struct Context
{
    QString name;
    QList<Message> messages;
};

// An element's text, where lupdate writes characters XML cannot hold (a
// carriage return) as <byte value="xd"/>.
QString readText(QXmlStreamReader& xml)
{
    QString text;
    // Expects the reader on the element's start tag and leaves it on the matching end tag. Child
    // elements are consumed whole below, so the first end tag met here is the element's own.
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text += xml.text();
            break;
        case QXmlStreamReader::StartElement:
            if (xml.name() == u"byte") {
                const QStringView value = xml.attributes().value(QLatin1String("value"));
                bool ok = false;
                // A leading x marks hexadecimal: "xd" gives 0xd = 13, a carriage return, and "13"
                // gives the same in decimal. A value that does not parse adds nothing.
                const uint code =
                    value.startsWith(u'x') ? value.mid(1).toUInt(&ok, 16) : value.toUInt(&ok, 10);
                if (ok)
                    text += QChar(char16_t(code));
            }
            // Moves past the child's end tag, which would otherwise end the text too early.
            // Children other than byte are dropped with their content.
            xml.skipCurrentElement();
            break;
        case QXmlStreamReader::EndElement:
            return text;
        default:
            break;
        }
    }
    // Reached only when the input ends or breaks off inside the element; the error stays in the
    // reader, where readCatalogue finds it.
    return text;
}

// Writes a text element as lupdate does: control characters as <byte>.
void writeText(QXmlStreamWriter& xml, const QString& name, const QString& text)
{
    xml.writeStartElement(name);
    QString run;
    for (QChar c : text) {
        // Newline and tab are legal in XML and stay as characters. A carriage return is legal too,
        // but a parser would turn it into a newline, so it is written as "xd", which readText
        // turns back.
        if (c.unicode() < 0x20 && c != u'\n' && c != u'\t') {
            // The characters gathered so far go out first, so that the byte element lands at its
            // own place in the text.
            xml.writeCharacters(run);
            run.clear();
            xml.writeEmptyElement(QStringLiteral("byte"));
            xml.writeAttribute(QStringLiteral("value"),
                               QStringLiteral("x%1").arg(c.unicode(), 0, 16));
        } else {
            run += c;
        }
    }
    xml.writeCharacters(run);
    xml.writeEndElement();
}

// The numerus forms of a translation element, empty ones left out.
QStringList readForms(QXmlStreamReader& xml)
{
    QStringList forms;
    // Stops at the end tag of the translation. If no form is filled in, the list stays empty and
    // writeCatalogue falls back on the source text.
    while (xml.readNextStartElement()) {
        if (xml.name() == u"numerusform") {
            const QString form = readText(xml);
            if (!form.isEmpty())
                forms.append(form);
        } else {
            xml.skipCurrentElement();
        }
    }
    return forms;
}

// The contexts and messages of a catalogue; of its translations only the
// forms of texts with a count are needed.
bool readCatalogue(QIODevice& in, QList<Context>& contexts, QString& error)
{
    QXmlStreamReader xml(&in);
    if (!xml.readNextStartElement() || xml.name() != u"TS") {
        // Raised on the reader itself, so a wrong root element takes the same way out as malformed
        // XML, with a line number.
        xml.raiseError(QStringLiteral("not a Qt Linguist catalogue"));
    } else {
        while (xml.readNextStartElement()) {
            if (xml.name() != u"context") {
                // readNextStartElement returns false at the first end tag it meets, so every child
                // has to be consumed up to its own end, here and in the loops below, or the loop
                // would stop early.
                xml.skipCurrentElement();
                continue;
            }
            Context context;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"name") {
                    // Stricter than readText: a child element inside the name is an error.
                    context.name = xml.readElementText();
                } else if (xml.name() == u"message") {
                    Message message;
                    // Taken from the start tag before the children are read, since it decides what
                    // happens to the translation element.
                    message.numerus = xml.attributes().value(QLatin1String("numerus")) == u"yes";
                    while (xml.readNextStartElement()) {
                        if (xml.name() == u"source")
                            message.source = readText(xml);
                        else if (xml.name() == u"comment")
                            message.comment = readText(xml);
                        else if (xml.name() == u"translation" && message.numerus)
                            message.forms = readForms(xml);
                        else
                            xml.skipCurrentElement();
                    }
                    context.messages.append(message);
                } else {
                    xml.skipCurrentElement();
                }
            }
            contexts.append(context);
        }
    }
    // An error at any depth makes readNextStartElement return false, so all the loops unwind to
    // here. The contexts read until then stay in the list, which the caller must not use after
    // false.
    if (xml.hasError()) {
        error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    return true;
}

// Reports no failure itself: a failed write is remembered by the QSaveFile passed in and makes its
// commit() fail.
void writeCatalogue(QIODevice& out, const QList<Context>& contexts, const QString& language)
{
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    xml.writeStartElement(QStringLiteral("TS"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    xml.writeAttribute(QStringLiteral("language"), language);
    xml.writeAttribute(QStringLiteral("sourcelanguage"), QStringLiteral("en"));
    for (const Context& context : contexts) {
        xml.writeStartElement(QStringLiteral("context"));
        xml.writeTextElement(QStringLiteral("name"), context.name);
        for (const Message& message : context.messages) {
            xml.writeStartElement(QStringLiteral("message"));
            if (message.numerus)
                xml.writeAttribute(QStringLiteral("numerus"), QStringLiteral("yes"));
            writeText(xml, QStringLiteral("source"), message.source);
            // Qt looks a translation up by context, source and comment together, so without the
            // comment the program would not find this one.
            if (!message.comment.isEmpty())
                writeText(xml, QStringLiteral("comment"), message.comment);
            const QString pseudo = pseudoText(message.source);
            if (message.numerus) {
                // English plural rules: one form for one, one for the rest,
                // each made from the source catalogue's form where it has one.
                xml.writeStartElement(QStringLiteral("translation"));
                // With two stored forms each gets its own pseudo text; with only one, form 1 fails
                // 1 < 1 and uses the one made from the source.
                for (int form = 0; form < 2; ++form)
                    writeText(xml, QStringLiteral("numerusform"),
                              form < message.forms.size() ? pseudoText(message.forms.at(form))
                                                          : pseudo);
                xml.writeEndElement();
            } else {
                writeText(xml, QStringLiteral("translation"), pseudo);
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The program's own name counts, so 4 means three arguments. Wrong usage exits with 2, a file
    // that cannot be read or written with 1.
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: quillcast-pseudolocale SOURCE.ts LANGUAGE OUT.ts\n");
        return 2;
    }
    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "quillcast-pseudolocale: cannot read %s: %s\n", qPrintable(args.at(1)),
                     qPrintable(in.errorString()));
        return 1;
    }
    QList<Context> contexts;
    QString error;
    // The whole catalogue is read before the output is opened, so a bad source leaves an existing
    // output file as it was.
    if (!readCatalogue(in, contexts, error)) {
        std::fprintf(stderr, "quillcast-pseudolocale: %s: %s\n", qPrintable(args.at(1)),
                     qPrintable(error));
        return 1;
    }
    // Writes to a temporary file that replaces the target only in commit(), so lrelease does not
    // get to see a half-written catalogue.
    QSaveFile out(args.at(3));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "quillcast-pseudolocale: cannot write %s: %s\n",
                     qPrintable(args.at(3)), qPrintable(out.errorString()));
        return 1;
    }
    writeCatalogue(out, contexts, args.at(2));
    if (!out.commit()) {
        std::fprintf(stderr, "quillcast-pseudolocale: cannot write %s: %s\n",
                     qPrintable(args.at(3)), qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
