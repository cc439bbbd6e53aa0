@echo off
rem Demo setup for Tiny Kingdoms on Windows. It installs nothing: it says what a real setup would do.
echo Tiny Kingdoms would be installed now. This demo disc installs nothing.
pause
