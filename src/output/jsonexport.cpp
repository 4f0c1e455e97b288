#include "jsonexport.h"

#include "engine/projectmodel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/parallel.h"

using namespace Qt::Literals::StringLiterals;

namespace kivra::output {

namespace {

QString fileKind(const engine::ReportFile& f)
{
    using M = engine::ProjectModel;
    const std::pair<const QString*, const char16_t*> kinds[] = {
        {&M::kKindForm, u"form"},
        {&M::kKindModule, u"module"},
        {&M::kKindClass, u"class"},
        {&M::kKindUserControl, u"userControl"},
        {&M::kKindPropertyPage, u"propertyPage"},
        {&M::kKindUserDocument, u"userDocument"},
        {&M::kKindDesigner, u"designer"},
    };
    for (const auto& [text, name] : kinds)
        if (f.kindText == *text)
            return QString::fromUtf16(name);
    return engine::isFormImage(f.image) ? u"form"_s : u"module"_s;
}

QJsonValue orNull(const QString& text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

QJsonArray controlArray(const engine::ReportFile& f, const std::vector<int>& controls)
{
    QJsonArray out;
    for (int ci : controls) {
        const engine::ReportControl& c = f.controls[size_t(ci)];
        QJsonArray events;
        for (int p : c.events)
            events.append(f.outline.procedures[size_t(p)].name);
        out.append(QJsonObject{
            {u"name"_s, c.name},
            {u"index"_s, orNull(c.index)},
            {u"kind"_s, c.image},
            {u"kindText"_s, c.kindText},
            {u"caption"_s, c.caption},
            {u"events"_s, events},
            {u"children"_s, controlArray(f, c.children)},
        });
    }
    return out;
}

QJsonValue eventOf(const engine::ProcedureOutline& p)
{
    using Event = engine::ProcedureOutline::Event;
    const char16_t* binding = nullptr;
    switch (p.event) {
    case Event::None:
        return QJsonValue();
    case Event::Control:
        binding = u"control";
        break;
    case Event::Self:
        binding = u"self";
        break;
    case Event::WithEvents:
        binding = u"withEvents";
        break;
    case Event::Orphan:
        binding = u"orphan";
        break;
    }
    return QJsonObject{{u"object"_s, p.eventObject},
                       {u"event"_s, p.eventName},
                       {u"binding"_s, QString::fromUtf16(binding)},
                       {u"orphan"_s, p.event == Event::Orphan},
                       {u"indexed"_s, p.indexed}};
}

QJsonObject fileObject(const engine::ReportFile& f)
{
    QJsonArray procedures;
    for (const engine::ProcedureOutline& p : f.outline.procedures) {
        QJsonArray comments;
        for (const engine::CommentLine& line : p.comments)
            comments.append(QJsonObject{{u"level"_s, line.level}, {u"text"_s, line.text}});
        procedures.append(QJsonObject{
            {u"name"_s, p.name},
            {u"kind"_s, p.kind},
            {u"scope"_s, p.scope},
            {u"static"_s, p.isStatic},
            {u"firstLine"_s, p.firstLine},
            {u"lastLine"_s, p.lastLine},
            {u"lineCount"_s, p.lineCount()},
            {u"comments"_s, comments},
            {u"event"_s, eventOf(p)},
        });
    }
    QJsonObject o{
        {u"kind"_s, fileKind(f)},
        {u"kindText"_s, f.kindText},
        {u"name"_s, f.name},
        {u"directory"_s, f.shownDir},
        {u"path"_s, f.shownPath()},
        {u"baseName"_s, f.baseName},
        {u"caption"_s, f.caption},
        {u"readable"_s, f.readable},
        {u"date"_s, orNull(f.date)},
        {u"size"_s, f.size >= 0 ? QJsonValue(double(f.size)) : QJsonValue()},
        {u"steps"_s, double(f.steps)},
        {u"procedureCount"_s, double(f.procs)},
        {u"controls"_s, controlArray(f, f.topControls)},
        {u"procedures"_s, procedures},
    };
    if (!f.readable)
        o.insert(u"readError"_s, f.readError);
    return o;
}

// A row of one of the public lists: the file it stands in, then its cells under the given names.
QJsonArray publicRows(const engine::ProjectReport& report, int list, const std::vector<QString>& names)
{
    QJsonArray out;
    const platform::Sheet& sheet = report.info.lists[size_t(list)];
    for (int r = 0; r < sheet.rowCount(); ++r) {
        if (sheet.cell(r, engine::kInfoColFile).isEmpty())
            continue;
        QJsonObject o{{u"file"_s, report.shownFileOfInfoRow(list, r)}};
        for (size_t c = 0; c < names.size(); ++c)
            o.insert(names[c], sheet.cell(r, engine::kInfoColFile + 1 + int(c)));
        out.append(o);
    }
    return out;
}

// The user-defined types with their members: a type's own row starts it, member rows follow.
QJsonArray typeRows(const engine::ProjectReport& report)
{
    QJsonArray out;
    const platform::Sheet& sheet = report.info.lists[engine::kInfoTypes];
    QJsonObject type;
    QJsonArray members;
    const auto flush = [&] {
        if (!type.isEmpty()) {
            type.insert(u"members"_s, members);
            out.append(type);
        }
        type = {};
        members = {};
    };
    for (int r = 0; r < sheet.rowCount(); ++r) {
        if (sheet.cell(r, engine::kInfoColFile).isEmpty())
            continue;
        const QString member = sheet.cell(r, engine::kTypeColMember);
        if (member.isEmpty()) {
            flush();
            type = QJsonObject{
                {u"file"_s, report.shownFileOfInfoRow(engine::kInfoTypes, r)},
                {u"name"_s, sheet.cell(r, engine::kTypeColName)},
                {u"comment"_s, sheet.cell(r, engine::kTypeColComment)},
            };
            continue;
        }
        members.append(QJsonObject{{u"name"_s, member},
                                   {u"type"_s, sheet.cell(r, engine::kTypeColType)},
                                   {u"comment"_s, sheet.cell(r, engine::kTypeColComment)}});
    }
    flush();
    return out;
}

} // namespace

std::vector<QByteArray> projectJsonParts(const engine::ProjectReport& report)
{
    const engine::ProjectValues& v = report.values;

    // The files are the bulk of the document: each is made and written out on its own, side by
    // side, and set into the document's place for them, so that the whole tree of values never
    // stands in memory at once.
    std::vector<QByteArray> files(report.files.size());
    platform::forEachIndexInParallel(int(files.size()), platform::workerThreads(), [&](int i) {
        files[size_t(i)] = QJsonDocument(fileObject(report.files[size_t(i)])).toJson(QJsonDocument::Compact);
    });
    QJsonArray custom;
    for (int i = 0; i <= v.cstm_last; ++i)
        custom.append(QJsonObject{{u"file"_s, v.cstm_ctl[1].value(i)}, {u"classId"_s, v.cstm_ctl[0].value(i)}});
    QJsonArray references;
    for (const engine::ProjectReference& r : report.references)
        references.append(QJsonObject{
            {u"description"_s, r.description}, {u"file"_s, r.file}, {u"guid"_s, r.guid}, {u"version"_s, r.version}});

    const QJsonObject root{
        {u"generator"_s, u"Kivra " KIVRA_VERSION_TEXT ""_s},
        {u"formatVersion"_s, 1},
        {u"project"_s,
         QJsonObject{
             {u"file"_s, report.projectFile},
             {u"name"_s, report.name},
             {u"title"_s, report.title},
             {u"exeName"_s, engine::unquotedValue(v.proj_exename)},
             {u"version"_s, QJsonObject{{u"major"_s, v.ver_major},
                                        {u"minor"_s, v.ver_minor},
                                        {u"revision"_s, v.ver_revision},
                                        {u"text"_s, v.versionText()}}},
             {u"versionInfo"_s, QJsonObject{{u"comments"_s, engine::unquotedValue(v.ver_comments)},
                                            {u"companyName"_s, engine::unquotedValue(v.ver_company)},
                                            {u"fileDescription"_s, engine::unquotedValue(v.ver_filedesc)},
                                            {u"legalCopyright"_s, engine::unquotedValue(v.ver_copyright)},
                                            {u"legalTrademarks"_s, engine::unquotedValue(v.ver_trademarks)},
                                            {u"productName"_s, engine::unquotedValue(v.ver_product)}}},
         }},
        {u"totals"_s, QJsonObject{{u"files"_s, int(report.files.size())},
                                  {u"steps"_s, double(report.info.stepTotal)},
                                  {u"procedures"_s, double(report.info.procTotal)},
                                  {u"publicProcedures"_s, report.publicProcedureCount()}}},
        {u"files"_s, QJsonArray()},
        {u"publicProcedures"_s, publicRows(report, engine::kInfoProcedures, {u"kind"_s, u"name"_s})},
        {u"publicConstants"_s, publicRows(report, engine::kInfoConstants, {u"name"_s, u"value"_s, u"comment"_s})},
        {u"publicVariables"_s, publicRows(report, engine::kInfoVariables, {u"name"_s, u"type"_s, u"comment"_s})},
        {u"userDefinedTypes"_s, typeRows(report)},
        {u"customControls"_s, custom},
        {u"references"_s, references},
        {u"warnings"_s, QJsonArray::fromStringList(report.warnings)},
    };
    const QByteArray out = QJsonDocument(root).toJson(QJsonDocument::Compact);
    // Strings are written with their quotes escaped, and no other object has this key: the
    // sequence stands once, as the top level's member.
    constexpr char kPlace[] = "\"files\":[]";
    const qsizetype split = out.indexOf(kPlace) + qsizetype(sizeof(kPlace)) - 2; // before "]"
    std::vector<QByteArray> parts;
    parts.reserve(files.size() * 2 + 2);
    parts.push_back(out.first(split));
    const QByteArray comma(",");
    for (size_t i = 0; i < files.size(); ++i) {
        if (i > 0)
            parts.push_back(comma);
        parts.push_back(std::move(files[i]));
    }
    parts.push_back(out.sliced(split) + '\n');
    return parts;
}

QByteArray projectJson(const engine::ProjectReport& report)
{
    const std::vector<QByteArray> parts = projectJsonParts(report);
    qsizetype size = 0;
    for (const QByteArray& part : parts)
        size += part.size();
    QByteArray whole;
    whole.reserve(size);
    for (const QByteArray& part : parts)
        whole.append(part);
    return whole;
}

} // namespace kivra::output
