; The installer for players (makensis; windows/Installer.cmake passes the defines):
; ゲラポン for the user who runs it, without administrator rights, in
; %LOCALAPPDATA%\Programs\gerapon (a folder the player may write, so that Best.dat and
; gerapon.ini stay beside gerapon.exe), with its entry in the Start menu and its uninstaller
; among the user's programs. Installing again (an update) replaces the program and keeps the
; player's Best.dat and gerapon.ini; uninstalling removes what was installed and keeps them.
;   VERSION          the game's version (1.5)
;   STAGE            the folder the zip is made of: what is installed
;   OUTFILE          the installer to write
;   UNINSTALL_FILES  an include file naming each installed file and folder for the uninstaller
;   ICON             the game's icon
Unicode true
; A 64-bit installer for a 64-bit game: it runs only where the game can.
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\gerapon"
!define SHORTCUT "$SMPROGRAMS\ゲラポン.lnk"

Name "ゲラポン"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\gerapon"
; An update goes where the first install went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartGame
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductName" "ゲラポン"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileDescription" "ゲラポンのインストーラー"
VIAddVersionKey /LANG=${LANG_JAPANESE} "CompanyName" "ゲラポン開発チーム"
VIAddVersionKey /LANG=${LANG_JAPANESE} "LegalCopyright" "(C) ゲラポン開発チーム"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductVersion" "${VERSION}"

Function .onInit
    SetShellVarContext current
FunctionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

; The game looks its files up in the folder it is started from.
Function StartGame
    SetOutPath "$INSTDIR"
    Exec '"$INSTDIR\gerapon.exe"'
FunctionEnd

Section
    SetOutPath "$INSTDIR"
    File /r /x Best.dat "${STAGE}/*"
    ; The record of 0 only where the player has none yet.
    SetOverwrite off
    File "${STAGE}/Best.dat"
    SetOverwrite on
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; Started in its own folder, as the game needs.
    CreateShortCut "${SHORTCUT}" "$INSTDIR\gerapon.exe" "" "$INSTDIR\gerapon.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "ゲラポン"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "ゲラポン開発チーム"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\gerapon.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    ; A running game holds its program: nothing is removed until it has ended.
    ClearErrors
    Delete "$INSTDIR\gerapon.exe"
    ${If} ${Errors}
        MessageBox MB_ICONSTOP "ゲラポンが起動しています。終了してからもう一度アンインストールしてください。" /SD IDOK
        Abort
    ${EndIf}
    !include "${UNINSTALL_FILES}"
    Delete "$INSTDIR\uninstall.exe"
    Delete "${SHORTCUT}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; The folder goes only when the player's record and window placement are not in it.
    RMDir "$INSTDIR"
    ${If} ${FileExists} "$INSTDIR\*.*"
        DetailPrint "最高記録（Best.dat）とウィンドウの位置（gerapon.ini）は $INSTDIR に残しました。"
    ${EndIf}
SectionEnd
