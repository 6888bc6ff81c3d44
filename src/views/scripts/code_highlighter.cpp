/*
 * Keeps one JavaScript highlighter on the current text document and deletes it before a switch;
 * the guarded pointer is already null if the document destroyed it first.
 */
#include "views/scripts/code_highlighter.h"

#include "views/scripts/javascript_highlighter.h"

CodeHighlighter::CodeHighlighter(QObject *parent)
    : QObject(parent)
{
}

CodeHighlighter::~CodeHighlighter()
{
    delete m_highlighter;
}

void CodeHighlighter::setDocument(QQuickTextDocument *document)
{
    if (m_document == document)
        return;
    delete m_highlighter;
    m_document = document;
    if (document && document->textDocument())
        m_highlighter = new JavaScriptHighlighter(document->textDocument());
    emit documentChanged();
}
