#include "shell/start/IPCMessage.h"

#include "shell/manage/Manage.h"

#include "platform/core/Url.h"
#include "platform/ui/MainWindowRegistry.h"

#include <QWidget>
#include <pugixml.hpp>

QString TIPCMessage::ToXml() const
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("OstrelMessage");
    root.append_attribute("sender").set_value(Sender.toUtf8().constData());
    pugi::xml_node command = root.append_child("command");
    command.append_attribute("name").set_value(Name.toUtf8().constData());
    command.append_attribute("instance").set_value(Instance.toUtf8().constData());
    for (const auto& [name, value] : Params) {
        pugi::xml_node param = command.append_child("param");
        param.append_attribute("name").set_value(name.toUtf8().constData());
        param.append_attribute("value").set_value(value.toUtf8().constData());
    }
    struct Writer : pugi::xml_writer {
        std::string Text;
        void write(const void* data, size_t size) override { Text.append(static_cast<const char*>(data), size); }
    } writer;
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
    return QString::fromStdString(writer.Text);
}

bool TIPCMessage::Parse(const QString& text, TIPCMessage& message)
{
    pugi::xml_document doc;
    const QByteArray bytes = text.toUtf8();
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size())))
        return false;
    pugi::xml_node root = doc.child("OstrelMessage");
    if (!root)
        return false;
    message = TIPCMessage();
    message.Sender = QString::fromUtf8(root.attribute("sender").value());
    pugi::xml_node command = root.child("command");
    if (!command)
        return false;
    message.Name = QString::fromUtf8(command.attribute("name").value());
    message.Instance = QString::fromUtf8(command.attribute("instance").value());
    for (pugi::xml_node param : command.children("param"))
        message.Params.append({QString::fromUtf8(param.attribute("name").value()),
                               QString::fromUtf8(param.attribute("value").value())});
    return true;
}

QString TIPCMessage::Param(const QString& name) const
{
    QString value;
    for (const auto& [n, v] : Params)
        if (n == name)
            value = v;
    return value;
}

namespace {

void IPCActivateApplication()
{
    if (QWidget* main = lw::ui::MainWindowRegistry::MainWindow()) {
        main->setWindowState((main->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        main->show();
        main->raise();
        main->activateWindow();
    }
}

}  // namespace

void ProcessIPCMessage(TIPCConnector* /*connector*/, const QString& text, TManage* manage)
{
    TIPCMessage message;
    if (!TIPCMessage::Parse(text, message))
        return;
    if (message.Name == QLatin1String("activate")) {
        IPCActivateApplication();
    } else if (message.Name.compare(QLatin1String("show"), Qt::CaseInsensitive) == 0) {
        IPCActivateApplication();
        if (message.Instance == QLatin1String("Page")) {
            const QString url = message.Param(QStringLiteral("URL"));
            if (!url.isEmpty() && manage)
                manage->OpenPage(UrlDecode(url), true);
        }
    }
}
