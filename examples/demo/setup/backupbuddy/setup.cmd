@echo off
rem Demo setup for Backup Buddy 2 on Windows. It installs nothing: it says what a real setup would do.
echo Backup Buddy 2 would be installed now. This demo disc installs nothing.
pause
