@echo off
rem Demo setup for Kestrova Studio 4 on Windows. It installs nothing: it says what a real setup would do.
echo Kestrova Studio 4 would be installed now. This demo disc installs nothing.
pause
