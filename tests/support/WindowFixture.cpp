/*
 * Gives each window test a started installation, a message recorder and English, and tears them
 * down window first.
 */
#include "WindowFixture.h"

#include "Globals.h"
#include "StatementRecorder.h"

WindowFixture::WindowFixture(TestInstallation::Contents contents) : m_installation(contents)
{
    m_installation.startUp();
    m_messages = std::make_unique<MessageRecorder>();
    LanguageFlag = EnglishLanguage;
}

WindowFixture::~WindowFixture()
{
    m_window.reset();
    m_messages.reset();
    StatementRecorder::stop();
    LanguageFlag = EnglishLanguage;
}
