#pragma once
// A throwaway SMS service database for a benchmark run: started in a folder
// by the test server script, stopped when the object goes.
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTextStream>

#include <cstdio>

class SmsBenchServer
{
public:
    explicit SmsBenchServer(const QString& folder) : m_folder(folder)
    {
        m_started = QProcess::execute(script(), {QStringLiteral("start"), m_folder}) == 0;
        if (!m_started)
            std::fprintf(stderr, "cannot start the SMS test server\n");
    }
    ~SmsBenchServer()
    {
        if (m_started)
            QProcess::execute(script(), {QStringLiteral("stop"), m_folder});
    }
    SmsBenchServer(const SmsBenchServer&) = delete;
    SmsBenchServer& operator=(const SmsBenchServer&) = delete;

    bool started() const { return m_started; }
    // A value of the server's server.env (SMS_TEST_PORT, SMS_TEST_PASSWORD, SMS_TEST_SOCKET).
    QString value(const QString& key) const
    {
        QFile file(m_folder + QStringLiteral("/server.env"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.startsWith(key + QLatin1Char('=')))
                return line.section(QLatin1Char('='), 1);
        }
        return {};
    }
    // Points the program folder's Setup.ini at this server.
    bool writeSetup(const QString& programFolder) const
    {
        QFile ini(programFolder + QStringLiteral("/Setup.ini"));
        return ini.open(QIODevice::WriteOnly) && ini.write(QStringLiteral("[SMS]\r\nHost=127.0.0.1\r\nPort=%1\r\n")
                                                               .arg(value(QStringLiteral("SMS_TEST_PORT")))
                                                               .toLatin1()) > 0;
    }

private:
    static QString script() { return QStringLiteral(ORVANE_SMS_SERVER_SCRIPT); }

    QString m_folder;
    bool m_started = false;
};
