<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_TW">
<context>
    <name>Texts</name>
    <message>
        <source>錄音</source>
        <translation>录音</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>資料檔</source>
        <translation>数据文件</translation>
    </message>
    <message>
        <source>圖片</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>錄音裝置</source>
        <translation>录音设备</translation>
    </message>
    <message>
        <source>名稱是空的</source>
        <translation>名称是空的</translation>
    </message>
    <message>
        <source>「.」和「..」是目錄本身的名稱</source>
        <translation>“.”和“..”是文件夹本身的名称</translation>
    </message>
    <message>
        <source>不可以「.」開頭</source>
        <translation>不可以“.”开头</translation>
    </message>
    <message>
        <source>不可含有路徑分隔字元「/」或「\」</source>
        <translation>不可含有路径分隔字符“/”或“\”</translation>
    </message>
    <message>
        <source>不可含有控制字元（例如換行或定位字元）</source>
        <translation>不可含有控制字符（例如换行符或制表符）</translation>
    </message>
    <message>
        <source>含有無效的字元</source>
        <translation>含有无效的字符</translation>
    </message>
    <message>
        <source>不可含有「%1」（Windows 不允許名稱中有 &lt; &gt; : &quot; | ? * 這些字元）</source>
        <translation>不可含有“%1”（Windows 不允许名称中有 &lt; &gt; : &quot; | ? * 这些字符）</translation>
    </message>
    <message>
        <source>結尾不可為「.」或空白（Windows 會把它去掉）</source>
        <translation>结尾不可为“.”或空格（Windows 会把它去掉）</translation>
    </message>
    <message>
        <source>這是 Windows 保留的裝置名稱（如 CON、NUL、COM1）</source>
        <translation>这是 Windows 保留的设备名称（如 CON、NUL、COM1）</translation>
    </message>
    <message>
        <source>太長，檔名會超過 255 位元組</source>
        <translation>太长，文件名会超过 255 字节</translation>
    </message>
    <message>
        <source>超過 %1 個字</source>
        <translation>超过 %1 个字</translation>
    </message>
    <message>
        <source>「replaced」和「partial」是本程式自用的目錄名稱</source>
        <translation>“replaced”和“partial”是本程序自用的文件夹名称</translation>
    </message>
    <message>
        <source>有場次時也需要受試者代號</source>
        <translation>有场次时也需要受试者代号</translation>
    </message>
    <message>
        <source>不能作為檔名或目錄名</source>
        <translation>不能作为文件名或文件夹名</translation>
    </message>
    <message>
        <source>找不到這個檔案或目錄。請確認它還在，或隨身碟、網路磁碟仍連著。</source>
        <translation>找不到这个文件或文件夹。请确认它还在，或U盘、网络磁盘仍保持连接。</translation>
    </message>
    <message>
        <source>沒有權限。請確認這個檔案或目錄允許目前的使用者讀寫。</source>
        <translation>没有权限。请确认这个文件或文件夹允许当前用户读写。</translation>
    </message>
    <message>
        <source>檔案或磁碟是唯讀的。請取消唯讀，或改存到可寫入的位置。</source>
        <translation>文件或磁盘是只读的。请取消只读，或改存到可写入的位置。</translation>
    </message>
    <message>
        <source>磁碟已滿。請清出空間，或改存到其他磁碟。</source>
        <translation>磁盘已满。请清理出空间，或改存到其他磁盘。</translation>
    </message>
    <message>
        <source>檔案正被其他程式使用。請關閉開啟此檔的程式，例如 Excel</source>
        <translation>文件正被其他程序使用。请关闭打开此文件的程序，例如 Excel</translation>
    </message>
    <message>
        <source>路徑中有一段不是目錄。</source>
        <translation>路径中有一段不是文件夹。</translation>
    </message>
    <message>
        <source>已有同名的檔案。</source>
        <translation>已有同名的文件。</translation>
    </message>
    <message>
        <source>讀寫失敗。請確認磁碟或隨身碟沒有問題。</source>
        <translation>读写失败。请确认磁盘或U盘没有问题。</translation>
    </message>
    <message>
        <source>讀寫失敗（系統訊息：%1）。請確認磁碟或隨身碟沒有問題。</source>
        <translation>读写失败（系统消息：%1）。请确认磁盘或U盘没有问题。</translation>
    </message>
    <message>
        <source>請在試算表中另存為「CSV UTF-8」後重新選擇。</source>
        <translation>请在电子表格软件中另存为“CSV UTF-8”后重新选择。</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation>（%1）</translation>
    </message>
    <message>
        <source>內容不是 UTF-8 文字。</source>
        <translation>内容不是 UTF-8 文本。</translation>
    </message>
    <message>
        <source>標題列沒有錄音紀錄的欄位，這不是本程式的錄音紀錄檔。</source>
        <translation>标题行没有录音记录的列，这不是本程序的录音记录文件。</translation>
    </message>
    <message>
        <source>這一列不完整（可能在寫入時中斷），已略過。</source>
        <translation>这一行不完整（可能在写入时中断），已跳过。</translation>
    </message>
    <message>
        <source>有一格無法讀取「%1」。</source>
        <translation>有一个单元格无法读取“%1”。</translation>
    </message>
    <message>
        <source>「%1」欄的「%2」無法讀取。</source>
        <translation>“%1”列的“%2”无法读取。</translation>
    </message>
    <message>
        <source>評分「%1」不在評分標籤中。</source>
        <translation>评分“%1”不在评分标签中。</translation>
    </message>
    <message>
        <source>「%1」出現在不只一列。</source>
        <translation>“%1”出现在不止一行。</translation>
    </message>
    <message>
        <source>「%1」欄的「%2」出現在不只一列。</source>
        <translation>“%1”列的“%2”出现在不止一行。</translation>
    </message>
    <message>
        <source>標題列須是「%1」。</source>
        <translation>标题行必须是“%1”。</translation>
    </message>
    <message>
        <source>「%1」欄是空的。</source>
        <translation>“%1”列是空的。</translation>
    </message>
    <message>
        <source>這一列的格數比標題列多。請刪除多出的儲存格。</source>
        <translation>这一行的单元格数比标题行多。请删除多出的单元格。</translation>
    </message>
    <message>
        <source>錄音檔無法當作本程式的錄音讀取（空的、不完整，或是其他格式%1），已略過，沒有起始點與反應時間。請找回原本的錄音檔，或重錄此題。</source>
        <translation>录音文件无法作为本程序的录音读取（空的、不完整，或是其他格式%1），已跳过，没有起始点与反应时间。请找回原来的录音文件，或重录此题。</translation>
    </message>
    <message>
        <source>%1 正在 %2 上評分這個目錄（自 %3 起），這裡只能檢視。</source>
        <translation>%1 正在 %2 上评分这个文件夹（自 %3 起），这里只能查看。</translation>
    </message>
    <message>
        <source>受試者代號「%1」無法使用：%2。</source>
        <translation>受试者代号“%1”无法使用：%2。</translation>
    </message>
    <message>
        <source>場次「%1」無法使用：%2。</source>
        <translation>场次“%1”无法使用：%2。</translation>
    </message>
    <message>
        <source>題號「%1」無法作為錄音檔名：%2。</source>
        <translation>题号“%1”无法作为录音文件名：%2。</translation>
    </message>
    <message>
        <source>「%1」無法作為檔名或目錄名：%2。</source>
        <translation>“%1”无法作为文件名或文件夹名：%2。</translation>
    </message>
    <message>
        <source>沒有標題列。第一行須是欄名：itemno,picname,showord。</source>
        <translation>没有标题行。第一行必须是列名：itemno,picname,showord。</translation>
    </message>
    <message>
        <source>有一格以引號開始，卻一直沒有結束的引號。請檢查這一格。</source>
        <translation>有一个单元格以引号开始，却一直没有结束的引号。请检查这个单元格。</translation>
    </message>
    <message>
        <source>文字既不是 UTF-8 也不是 Big5 編碼。</source>
        <translation>文本既不是 UTF-8 也不是 Big5 编码。</translation>
    </message>
    <message>
        <source>檔案是 UTF-16 文字，不是 UTF-8。</source>
        <translation>文件是 UTF-16 文本，不是 UTF-8。</translation>
    </message>
    <message>
        <source>這是試算表的活頁簿（xlsx、ods 或 xls），不是 CSV 文字檔。</source>
        <translation>这是电子表格的工作簿（xlsx、ods 或 xls），不是 CSV 文本文件。</translation>
    </message>
    <message>
        <source>文字中有 NUL 位元組，這不是 CSV 文字檔。</source>
        <translation>文本中有 NUL 字节，这不是 CSV 文本文件。</translation>
    </message>
    <message>
        <source>標題列沒有「%1」欄。資料檔須有 itemno、picname、showord 三欄。</source>
        <translation>标题行没有“%1”列。数据文件必须有 itemno、picname、showord 三列。</translation>
    </message>
    <message>
        <source>欄位以 Tab 分隔，須以逗號分隔。</source>
        <translation>字段以 Tab 分隔，必须以逗号分隔。</translation>
    </message>
    <message>
        <source>欄位以分號「%1」分隔，須以逗號分隔。</source>
        <translation>字段以分号“%1”分隔，必须以逗号分隔。</translation>
    </message>
    <message>
        <source>標題列中「%1」欄出現不只一次。請刪除或改名重複的欄。</source>
        <translation>标题行中“%1”列出现不止一次。请删除或重命名重复的列。</translation>
    </message>
    <message>
        <source>這一列有 %1 格，但標題列只有 %2 欄。請刪除多出的儲存格，或在標題列補上欄名。</source>
        <translation>这一行有 %1 个单元格，但标题行只有 %2 列。请删除多出的单元格，或在标题行补上列名。</translation>
    </message>
    <message>
        <source>無法開啟%1。請確認檔案存在，而且可以讀取。</source>
        <translation>无法打开%1。请确认文件存在，而且可以读取。</translation>
    </message>
    <message>
        <source>無法讀取%1。請確認檔案可以讀取。</source>
        <translation>无法读取%1。请确认文件可以读取。</translation>
    </message>
    <message>
        <source>檔案大於 %1 MB，不像是題目清單。請確認選的是正確的檔案。</source>
        <translation>文件大于 %1 MB，不像是题目列表。请确认选择的是正确的文件。</translation>
    </message>
    <message>
        <source>找不到這個目錄。請確認路徑正確。</source>
        <translation>找不到这个文件夹。请确认路径正确。</translation>
    </message>
    <message>
        <source>這不是目錄，是一個檔案。請選擇測驗資料夾。</source>
        <translation>这不是文件夹，是一个文件。请选择测验文件夹。</translation>
    </message>
    <message>
        <source>無法進入這個目錄，請確認有權限讀取。</source>
        <translation>无法进入这个文件夹，请确认有读取权限。</translation>
    </message>
    <message>
        <source>找不到示範檔案，程式可能沒有完整安裝。</source>
        <translation>找不到示例文件，程序可能没有完整安装。</translation>
    </message>
    <message>
        <source>無法建立這個目錄，請確認所在位置可以寫入。</source>
        <translation>无法创建这个文件夹，请确认所在位置可以写入。</translation>
    </message>
    <message>
        <source>無法複製%1。請確認這個資料夾可以寫入，而且磁碟尚有空間。</source>
        <translation>无法复制%1。请确认这个文件夹可以写入，而且磁盘还有空间。</translation>
    </message>
    <message>
        <source>無法讀取%1。請確認程式目錄中有這個檔案。</source>
        <translation>无法读取%1。请确认程序文件夹中有这个文件。</translation>
    </message>
    <message>
        <source>找不到這個檔案。請確認 pic 目錄中有此檔，且檔名與資料檔的 picname 一致。</source>
        <translation>找不到这个文件。请确认 pic 文件夹中有此文件，且文件名与数据文件的 picname 一致。</translation>
    </message>
    <message>
        <source>這是目錄，不是圖檔。</source>
        <translation>这是文件夹，不是图片文件。</translation>
    </message>
    <message>
        <source>沒有讀取這個檔案的權限。</source>
        <translation>没有读取这个文件的权限。</translation>
    </message>
    <message>
        <source>檔案是空的。</source>
        <translation>文件是空的。</translation>
    </message>
    <message>
        <source>不是程式能讀的圖檔，或圖檔已損壞、不完整%1。請用 PNG 或 JPEG 重新存檔。</source>
        <translation>不是程序能读取的图片文件，或图片文件已损坏、不完整%1。请用 PNG 或 JPEG 格式重新保存。</translation>
    </message>
    <message>
        <source>圖片名稱指向 pic 目錄以外的位置（絕對路徑或「..」），程式不會讀取。請把圖片放進 pic 目錄，資料檔的 picname 只寫 pic 裡的檔名。</source>
        <translation>图片名称指向 pic 文件夹以外的位置（绝对路径或“..”），程序不会读取。请把图片放进 pic 文件夹，数据文件的 picname 只写 pic 里的文件名。</translation>
    </message>
    <message>
        <source>工作已取消，沒有做完。</source>
        <translation>任务已取消，没有完成。</translation>
    </message>
    <message>
        <source>程式內部發生意外錯誤%1，這項工作沒有做完。請再試一次；若一再發生，請回報。</source>
        <translation>程序内部发生意外错误%1，这项任务没有完成。请再试一次；若反复发生，请反馈。</translation>
    </message>
    <message>
        <source>音效系統無法啟動%1。請確認電腦的音效裝置與驅動程式正常，再試一次；若一再發生，請重新啟動電腦。</source>
        <translation>音频系统无法启动%1。请确认电脑的音频设备与驱动程序正常，再试一次；若反复发生，请重新启动电脑。</translation>
    </message>
    <message>
        <source>找不到系統預設的錄音裝置。請確認麥克風已接上，並在系統的音效設定中選為輸入裝置。</source>
        <translation>找不到系统默认的录音设备。请确认麦克风已接上，并在系统的声音设置中选为输入设备。</translation>
    </message>
    <message>
        <source>找不到錄音裝置「%1」。請確認它已接上，或在「錄音裝置…」中改選其他裝置。</source>
        <translation>找不到录音设备“%1”。请确认它已接上，或在“录音设备…”中改选其他设备。</translation>
    </message>
    <message>
        <source>找不到系統預設的播放裝置。請確認喇叭或耳機已接上，並在系統的音效設定中選為輸出裝置。</source>
        <translation>找不到系统默认的播放设备。请确认扬声器或耳机已接上，并在系统的声音设置中选为输出设备。</translation>
    </message>
    <message>
        <source>找不到播放裝置「%1」。請確認它已接上，或在「錄音裝置…」中改選其他裝置。</source>
        <translation>找不到播放设备“%1”。请确认它已接上，或在“录音设备…”中改选其他设备。</translation>
    </message>
    <message>
        <source>音效裝置「%1」無法以 %2 Hz 開啟%3。請確認裝置已接上、沒有被其他程式占用，並檢查系統的音效設定。</source>
        <translation>音频设备“%1”无法以 %2 Hz 打开%3。请确认设备已接上、没有被其他程序占用，并检查系统的声音设置。</translation>
    </message>
    <message>
        <source>音效裝置「%1」不接受 %2 Hz，也不接受它自己的 %3 Hz%4。請在系統的音效設定中檢查這個裝置，或改選其他裝置。</source>
        <translation>音频设备“%1”不接受 %2 Hz，也不接受它自己的 %3 Hz%4。请在系统的声音设置中检查这个设备，或改选其他设备。</translation>
    </message>
    <message>
        <source>音效裝置「%1」在錄音或播放途中發生錯誤%2。請檢查裝置的連接與系統的音效設定，再試一次。</source>
        <translation>音频设备“%1”在录音或播放途中发生错误%2。请检查设备的连接与系统的声音设置，再试一次。</translation>
    </message>
    <message>
        <source>音效裝置 %1 秒沒有回應（音效系統可能已停止或當住），這次的錄音或播放已停止。請檢查裝置與系統的音效設定，再試一次。</source>
        <translation>音频设备 %1 秒没有响应（音频系统可能已停止或卡住），这次的录音或播放已停止。请检查设备与系统的声音设置，再试一次。</translation>
    </message>
    <message>
        <source>播放裝置無法播放 %1 聲道的聲音。請改選其他播放裝置。</source>
        <translation>播放设备无法播放 %1 声道的声音。请改选其他播放设备。</translation>
    </message>
    <message>
        <source>聲音無法從 %1 Hz 轉換成 %2 Hz%3。請改選其他裝置，或在系統的音效設定中更改裝置的取樣率。</source>
        <translation>声音无法从 %1 Hz 转换成 %2 Hz%3。请改选其他设备，或在系统的声音设置中更改设备的采样率。</translation>
    </message>
    <message>
        <source>無法讀取這個錄音檔%1。請確認檔案還在，而且是 WAV 錄音檔。</source>
        <translation>无法读取这个录音文件%1。请确认文件还在，而且是 WAV 录音文件。</translation>
    </message>
    <message>
        <source>錄音檔的格式不對：標示為 %1 聲道、%2 Hz。請找回原本的錄音檔，或重錄此題。</source>
        <translation>录音文件的格式不对：标示为 %1 声道、%2 Hz。请找回原来的录音文件，或重录此题。</translation>
    </message>
    <message>
        <source>錄音檔有 %1 個取樣，太長，無法讀入。請確認這是本程式的錄音檔。</source>
        <translation>录音文件有 %1 个采样点，太长，无法读入。请确认这是本程序的录音文件。</translation>
    </message>
    <message>
        <source>錄音檔不完整：只讀到 %1 個取樣，標頭標示有 %2 個%3。請找回原本的錄音檔，或重錄此題。</source>
        <translation>录音文件不完整：只读到 %1 个采样点，文件头标示有 %2 个%3。请找回原来的录音文件，或重录此题。</translation>
    </message>
    <message>
        <source>錄音檔中沒有聲音。請重錄此題。</source>
        <translation>录音文件中没有声音。请重录此题。</translation>
    </message>
    <message>
        <source>錄音無法寫入檔案%1。請確認磁碟尚有空間而且可以寫入，再試一次。</source>
        <translation>录音无法写入文件%1。请确认磁盘还有空间而且可以写入，再试一次。</translation>
    </message>
    <message>
        <source>錄音檔沒有完整寫入：檔案有 %1 位元組，應有 %2 位元組。請確認磁碟尚有空間，再試一次。</source>
        <translation>录音文件没有完整写入：文件有 %1 字节，应有 %2 字节。请确认磁盘还有空间，再试一次。</translation>
    </message>
    <message>
        <source>記憶體不足，這項工作沒有做完。請關閉其他程式後再試一次。</source>
        <translation>内存不足，这项任务没有完成。请关闭其他程序后再试一次。</translation>
    </message>
    <message>
        <source>沒有可以繪製的範圍（%1 像素寬，%2 到 %3 毫秒）。請把視窗放大，或選一段較長的時間。</source>
        <translation>没有可以绘制的范围（%1 像素宽，%2 到 %3 毫秒）。请把窗口放大，或选一段较长的时间。</translation>
    </message>
    <message>
        <source>發生錯誤（%1）。</source>
        <translation>发生错误（%1）。</translation>
    </message>
    <message>
        <source>「%1」第 %2 行：</source>
        <translation>“%1”第 %2 行：</translation>
    </message>
    <message>
        <source>「%1」：</source>
        <translation>“%1”：</translation>
    </message>
    <message>
        <source>題號「%1」無法作為錄音檔名：%2。請在資料檔中改用只含文字與數字的題號。</source>
        <translation>题号“%1”无法作为录音文件名：%2。请在数据文件中改用只含文字与数字的题号。</translation>
    </message>
    <message>
        <source>第 %1 題（題號「%2」）</source>
        <translation>第 %1 题（题号“%2”）</translation>
    </message>
    <message>
        <source>：沒有圖檔名稱</source>
        <translation>：没有图片文件名</translation>
    </message>
    <message>
        <source>：圖片 %1 無法顯示：%2</source>
        <translation>：图片 %1 无法显示：%2</translation>
    </message>
    <message>
        <source>「%1」</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>題號%1重複：第 %2 題會寫入同一個錄音檔 %3，後錄的會取代先錄的</source>
        <translation>题号%1重复：第 %2 题会写入同一个录音文件 %3，后录的会覆盖先录的</translation>
    </message>
    <message>
        <source>、</source>
        <translation>、</translation>
    </message>
    <message>
        <source>：</source>
        <translation>：</translation>
    </message>
    <message>
        <source>題號「%1」的文字或圖檔名稱變成「??」：存檔時可能遺失了中文字，請另存為「CSV UTF-8」</source>
        <translation>题号“%1”的文字或图片文件名变成“??”：保存时可能丢失了中文字符，请另存为“CSV UTF-8”</translation>
    </message>
    <message>
        <source>資料檔：%1
無法讀取資料檔：%2</source>
        <translation>数据文件：%1
无法读取数据文件：%2</translation>
    </message>
    <message>
        <source>資料檔：%1</source>
        <translation>数据文件：%1</translation>
    </message>
    <message>
        <source>編碼：%1</source>
        <translation>编码：%1</translation>
    </message>
    <message>
        <source>共 %1 題，沒有發現問題。</source>
        <translation>共 %1 题，没有发现问题。</translation>
    </message>
    <message>
        <source>共 %1 題，%2 個問題。</source>
        <translation>共 %1 题，%2 个问题。</translation>
    </message>
    <message>
        <source>…</source>
        <translation>…</translation>
    </message>
    <message>
        <source>錄音秒數「%1」%2，未錄音。
請輸入 1 到 %3 的整數；目前仍為 %4 秒。</source>
        <translation>录音秒数“%1”%2，未录音。
请输入 1 到 %3 的整数；当前仍为 %4 秒。</translation>
    </message>
    <message>
        <source>不是整數</source>
        <translation>不是整数</translation>
    </message>
    <message>
        <source>超出範圍</source>
        <translation>超出范围</translation>
    </message>
    <message>
        <source>題號「%1」無法作為錄音檔名，未錄音。
請在資料檔中改用只含文字與數字的題號。</source>
        <translation>题号“%1”无法作为录音文件名，未录音。
请在数据文件中改用只含文字与数字的题号。</translation>
    </message>
    <message>
        <source>錄音目錄「%1」不存在，未錄音。
請先建立此目錄，再按一次錄音鈕。</source>
        <translation>录音文件夹“%1”不存在，未录音。
请先创建此文件夹，再按一次录音按钮。</translation>
    </message>
    <message>
        <source>「%1」不是目錄，無法存放錄音，未錄音。
請改名或移走這個檔案，建立同名的目錄，再按一次錄音鈕。</source>
        <translation>“%1”不是文件夹，无法存放录音，未录音。
请改名或移走这个文件，创建同名的文件夹，再按一次录音按钮。</translation>
    </message>
    <message>
        <source>錄音目錄「%1」無法寫入（%2），未錄音。
請確認此目錄允許寫入、所在的磁碟或隨身碟不是唯讀且尚有空間，再按一次錄音鈕。</source>
        <translation>录音文件夹“%1”无法写入（%2），未录音。
请确认此文件夹允许写入、所在的磁盘或U盘不是只读且还有空间，再按一次录音按钮。</translation>
    </message>
    <message>
        <source>受試者的錄音目錄「%1」無法建立或無法寫入，未錄音。</source>
        <translation>受试者的录音文件夹“%1”无法创建或无法写入，未录音。</translation>
    </message>
    <message>
        <source>無法錄音：找不到錄音裝置。
請確認麥克風已接上，並在系統的音效設定中選為輸入裝置。</source>
        <translation>无法录音：找不到录音设备。
请确认麦克风已接上，并在系统的声音设置中选为输入设备。</translation>
    </message>
    <message>
        <source>無法錄音：錄音裝置無法開啟。
請確認麥克風已接上、沒有被其他程式占用，並檢查系統的音效設定。</source>
        <translation>无法录音：录音设备无法打开。
请确认麦克风已接上、没有被其他程序占用，并检查系统的声音设置。</translation>
    </message>
    <message>
        <source>無法錄音：錄音裝置在錄音途中停止送出聲音。
請檢查麥克風的連接與系統的音效設定。</source>
        <translation>无法录音：录音设备在录音途中停止送出声音。
请检查麦克风的连接与系统的声音设置。</translation>
    </message>
    <message>
        <source>無法錄音：錄音時發生錯誤。
請檢查麥克風與系統的音效設定。</source>
        <translation>无法录音：录音时发生错误。
请检查麦克风与系统的声音设置。</translation>
    </message>
    <message>
        <source>之後可以再按一次錄音鈕。</source>
        <translation>之后可以再按一次录音按钮。</translation>
    </message>
    <message>
        <source>

中斷前錄到的 %1 秒已另存為「%2」，不算是這一題的錄音。</source>
        <translation>

中断前录到的 %1 秒已另存为“%2”，不算是这一题的录音。</translation>
    </message>
    <message>
        <source>

中斷前錄到的聲音無法存檔。</source>
        <translation>

中断前录到的声音无法保存。</translation>
    </message>
    <message>
        <source>

這一題沒有存檔。</source>
        <translation>

这一题没有保存。</translation>
    </message>
    <message>
        <source>無法播放：找不到播放裝置。
請確認喇叭或耳機已接上，並在系統的音效設定中選為輸出裝置。</source>
        <translation>无法播放：找不到播放设备。
请确认扬声器或耳机已接上，并在系统的声音设置中选为输出设备。</translation>
    </message>
    <message>
        <source>無法播放：播放裝置無法開啟。
請檢查喇叭或耳機，以及系統的音效設定。</source>
        <translation>无法播放：播放设备无法打开。
请检查扬声器或耳机，以及系统的声音设置。</translation>
    </message>
    <message>
        <source>無法播放：播放裝置在播放途中停止。
請檢查喇叭或耳機，以及系統的音效設定。</source>
        <translation>无法播放：播放设备在播放途中停止。
请检查扬声器或耳机，以及系统的声音设置。</translation>
    </message>
    <message>
        <source>無法播放：播放時發生錯誤。
請檢查喇叭或耳機，以及系統的音效設定。</source>
        <translation>无法播放：播放时发生错误。
请检查扬声器或耳机，以及系统的声音设置。</translation>
    </message>
    <message>
        <source>之後可以再按一次聽聽看。錄音檔不受影響。</source>
        <translation>之后可以再按一次试听。录音文件不受影响。</translation>
    </message>
    <message>
        <source>系統預設</source>
        <translation>系统默认</translation>
    </message>
    <message>
        <source>系統預設（目前為 %1）</source>
        <translation>系统默认（当前为 %1）</translation>
    </message>
    <message>
        <source>%1（%2） [%3]</source>
        <translation>%1（%2） [%3]</translation>
    </message>
    <message>
        <source>（系統預設）</source>
        <translation>（系统默认）</translation>
    </message>
    <message>
        <source>另一個視窗正在錄音或播放，請稍後再試。</source>
        <translation>另一个窗口正在录音或播放，请稍后再试。</translation>
    </message>
    <message>
        <source>良好：音量與背景噪音都合適，可以開始施測。</source>
        <translation>良好：音量与背景噪音都合适，可以开始施测。</translation>
    </message>
    <message>
        <source>太小聲：請把麥克風靠近說話者，或在系統的音效設定中調高輸入音量；若完全沒有聲音，請確認選的是正確的麥克風。</source>
        <translation>音量太小：请把麦克风靠近说话人，或在系统的声音设置中调高输入音量；若完全没有声音，请确认选择的是正确的麦克风。</translation>
    </message>
    <message>
        <source>太大聲（有破音）：請把麥克風移遠一點，或在系統的音效設定中調低輸入音量。</source>
        <translation>音量太大（有削波）：请把麦克风移远一点，或在系统的声音设置中调低输入音量。</translation>
    </message>
    <message>
        <source>背景噪音太大：請關掉風扇、冷氣等噪音來源或換到安靜的房間，並把麥克風靠近說話者。</source>
        <translation>背景噪音太大：请关掉风扇、空调等噪音源或换到安静的房间，并把麦克风靠近说话人。</translation>
    </message>
    <message>
        <source>無聲</source>
        <translation>无声</translation>
    </message>
    <message>
        <source>背景噪音：%1
峰值：%2
破音：%3
結果：%4</source>
        <translation>背景噪音：%1
峰值：%2
削波：%3
结果：%4</translation>
    </message>
    <message>
        <source>有（%1% 的樣本）</source>
        <translation>有（%1% 的采样点）</translation>
    </message>
    <message>
        <source>無</source>
        <translation>无</translation>
    </message>
    <message>
        <source>選定的錄音裝置「%1」找不到。</source>
        <translation>找不到选定的录音设备“%1”。</translation>
    </message>
    <message>
        <source>選定的播放裝置「%1」找不到。</source>
        <translation>找不到选定的播放设备“%1”。</translation>
    </message>
    <message>
        <source>請接上裝置後重新選擇，或這次改用系統預設的裝置。在選好之前不會錄音。</source>
        <translation>请接上设备后重新选择，或这次改用系统默认的设备。在选好之前不会录音。</translation>
    </message>
    <message>
        <source>檢視與評分視窗正在播放錄音，請等它播完或停止後再按聽聽看。</source>
        <translation>查看与评分窗口正在播放录音，请等它播完或停止后再按试听。</translation>
    </message>
    <message>
        <source>錄音已完成，但無法存入「%1」。
要再試一次存檔嗎？</source>
        <translation>录音已完成，但无法保存到“%1”。
要再试一次保存吗？</translation>
    </message>
    <message>
        <source>錄音已完成，但無法存入「%1」：%2
要再試一次、另存到其他資料夾，還是取消？取消時錄音會另存到使用者資料夾，不會遺失。</source>
        <translation>录音已完成，但无法保存到“%1”：%2
要再试一次、另存到其他文件夹，还是取消？取消时录音会另存到用户文件夹，不会丢失。</translation>
    </message>
    <message>
        <source>錄音沒有存進測驗資料夾，已另存為「%1」。請把它搬回錄音資料夾。</source>
        <translation>录音没有保存到测验文件夹，已另存为“%1”。请把它移回录音文件夹。</translation>
    </message>
    <message>
        <source>磁碟空間不足：「%1」只剩 %2 MB，這段錄音需要 %3 MB。未錄音，請先清出空間。</source>
        <translation>磁盘空间不足：“%1”只剩 %2 MB，这段录音需要 %3 MB。未录音，请先清理出空间。</translation>
    </message>
    <message>
        <source>錄音也無法另存：%1</source>
        <translation>录音也无法另存：%1</translation>
    </message>
    <message>
        <source>有 %1 筆評分無法寫入「%2」，也無法另存到其他位置，已遺失。</source>
        <translation>有 %1 条评分无法写入“%2”，也无法另存到其他位置，已丢失。</translation>
    </message>
    <message>
        <source>有 %1 筆評分尚未存入「%2」。關閉時會把它們另存一份在同一個資料夾，若無法寫入則存到「%3」，並告訴您存在哪裡。仍要關閉嗎？</source>
        <translation>有 %1 条评分尚未保存到“%2”。关闭时会把它们另存一份在同一个文件夹，若无法写入则存到“%3”，并告诉您存在哪里。仍要关闭吗？</translation>
    </message>
    <message>
        <source>錄音已存入「%1」，但無法寫入錄音紀錄「%2」。</source>
        <translation>录音已保存到“%1”，但无法写入录音记录“%2”。</translation>
    </message>
    <message>
        <source>是 UTF-16 文字</source>
        <translation>是 UTF-16 文本</translation>
    </message>
    <message>
        <source>欄位以 Tab 分隔</source>
        <translation>字段以 Tab 分隔</translation>
    </message>
    <message>
        <source>欄位以「%1」分隔</source>
        <translation>字段以“%1”分隔</translation>
    </message>
    <message>
        <source>沒有標題列</source>
        <translation>没有标题行</translation>
    </message>
    <message>
        <source>標題列中「%1」欄出現不只一次</source>
        <translation>标题行中“%1”列出现不止一次</translation>
    </message>
    <message>
        <source>不是本程式的錄音紀錄格式</source>
        <translation>不是本程序的录音记录格式</translation>
    </message>
    <message>
        <source>錄音已儲存。錄音紀錄「%1」%2，無法直接加上新的一列，已轉成本程式的格式（UTF-8、逗號分隔）並加上這次的紀錄，原有各列都保留。
原本的檔案另存為「%3」。</source>
        <translation>录音已保存。录音记录“%1”%2，无法直接添加新的一行，已转换为本程序的格式（UTF-8、逗号分隔）并加上这次的记录，原有各行都保留。
原来的文件另存为“%3”。</translation>
    </message>
    <message>
        <source>錄音已存入「%1」，但可能尚未完全寫入磁碟。
若電腦此時斷電或當機，這段錄音可能遺失。</source>
        <translation>录音已保存到“%1”，但可能尚未完全写入磁盘。
若电脑此时断电或死机，这段录音可能丢失。</translation>
    </message>
    <message>
        <source>錄音時有部分聲音遺失，建議重錄此題。</source>
        <translation>录音时有部分声音丢失，建议重录此题。</translation>
    </message>
    <message>
        <source>錄音可能無聲：可能是麥克風收不到聲音，也可能受試者在開始錄音前已作答。此題不計命名潛伏期，請檢查後重錄。</source>
        <translation>录音可能无声：可能是麦克风收不到声音，也可能受试者在开始录音前已作答。此题不计命名潜伏期，请检查后重录。</translation>
    </message>
    <message>
        <source>錄音音量過大，可能失真，請調低音量後重錄。</source>
        <translation>录音音量过大，可能失真，请调低音量后重录。</translation>
    </message>
    <message>
        <source>錄音開始時已有語音：受試者可能在開始錄音前已作答，答案開頭被截掉。此題不計命名潛伏期。</source>
        <translation>录音开始时已有语音：受试者可能在开始录音前已作答，答案开头被截掉。此题不计命名潜伏期。</translation>
    </message>
    <message>
        <source>自動進行中：按 F8 在這題錄完後暫停。</source>
        <translation>自动进行中：按 F8 在这题录完后暂停。</translation>
    </message>
    <message>
        <source>已暫停：按 F8 繼續；可按錄音鍵重錄此題。</source>
        <translation>已暂停：按 F8 继续；可按录音键重录此题。</translation>
    </message>
    <message>
        <source>自動進行已完成：全部題目都已錄音。</source>
        <translation>自动进行已完成：全部题目都已录音。</translation>
    </message>
    <message>
        <source>已暫停：這題沒有存好錄音，請處理後按 F8 繼續。</source>
        <translation>已暂停：这题没有存好录音，请处理后按 F8 继续。</translation>
    </message>
    <message>
        <source>尚未錄音，沒有可播放的錄音。</source>
        <translation>尚未录音，没有可播放的录音。</translation>
    </message>
    <message>
        <source>無法讀取錄音檔「%1」。</source>
        <translation>无法读取录音文件“%1”。</translation>
    </message>
    <message>
        <source>第 %1 題的圖片「%2」無法顯示：%3
請檢查圖檔後再回到這一題。</source>
        <translation>第 %1 题的图片“%2”无法显示：%3
请检查图片文件后再回到这一题。</translation>
    </message>
    <message>
        <source>請先按[下一題]看圖，再按[V]錄音，之後可按[聽聽看]。</source>
        <translation>请先按[下一题]看图，再按[V]录音，之后可按[试听]。</translation>
    </message>
    <message>
        <source>錄音秒數:</source>
        <translation>录音秒数:</translation>
    </message>
    <message>
        <source>錄音秒數</source>
        <translation>录音秒数</translation>
    </message>
    <message>
        <source>下一題</source>
        <translation>下一题</translation>
    </message>
    <message>
        <source>上一題</source>
        <translation>上一题</translation>
    </message>
    <message>
        <source>聽聽看</source>
        <translation>试听</translation>
    </message>
    <message>
        <source>設定資料檔(csv)</source>
        <translation>设置数据文件（csv）</translation>
    </message>
    <message>
        <source>順序設定</source>
        <translation>顺序设置</translation>
    </message>
    <message>
        <source>受試者…</source>
        <translation>受试者…</translation>
    </message>
    <message>
        <source>檢查資料檔</source>
        <translation>检查数据文件</translation>
    </message>
    <message>
        <source>檢視與評分…</source>
        <translation>查看与评分…</translation>
    </message>
    <message>
        <source>錄音裝置…</source>
        <translation>录音设备…</translation>
    </message>
    <message>
        <source>隱藏目標詞</source>
        <translation>隐藏目标词</translation>
    </message>
    <message>
        <source>保持圖片比例</source>
        <translation>保持图片比例</translation>
    </message>
    <message>
        <source>圖片出現即錄音</source>
        <translation>图片出现即录音</translation>
    </message>
    <message>
        <source>自動進行</source>
        <translation>自动进行</translation>
    </message>
    <message>
        <source>使用說明</source>
        <translation>使用说明</translation>
    </message>
    <message>
        <source>版權</source>
        <translation>版权</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>語言</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>下次啟動時改用%1。</source>
        <translation>下次启动时改用%1。</translation>
    </message>
    <message>
        <source>受試者：%1</source>
        <translation>受试者：%1</translation>
    </message>
    <message>
        <source>&#x3000;場次：%1</source>
        <translation>&#x3000;场次：%1</translation>
    </message>
    <message>
        <source>準備中</source>
        <translation>准备中</translation>
    </message>
    <message>
        <source>存檔中</source>
        <translation>保存中</translation>
    </message>
    <message>
        <source>錄音中
%1</source>
        <translation>录音中
%1</translation>
    </message>
    <message>
        <source>播放中
%1</source>
        <translation>播放中
%1</translation>
    </message>
    <message>
        <source>無法載入資料檔 %1，題目清單維持不變。

%2</source>
        <translation>无法加载数据文件 %1，题目列表保持不变。

%2</translation>
    </message>
    <message>
        <source>資料檔為 </source>
        <translation>数据文件为 </translation>
    </message>
    <message>
        <source>資料檔 %1 有 %2 題的文字或圖檔名稱變成「??」（題號 %3），可能是存檔時遺失了中文字。
請在試算表中另存為「CSV UTF-8」後重新載入。</source>
        <translation>数据文件 %1 有 %2 题的文字或图片文件名变成“??”（题号 %3），可能是保存时丢失了中文字符。
请在电子表格软件中另存为“CSV UTF-8”后重新加载。</translation>
    </message>
    <message>
        <source>題項順序?</source>
        <translation>题项顺序？</translation>
    </message>
    <message>
        <source>題項順序是否要改為隨機順序?</source>
        <translation>题项顺序是否要改为随机顺序？</translation>
    </message>
    <message>
        <source>受試者</source>
        <translation>受试者</translation>
    </message>
    <message>
        <source>測驗進行中。更換受試者後會回到開頭的說明，從第一題重新開始（題目清單不變）。
要更換受試者嗎？</source>
        <translation>测验进行中。更换受试者后会回到开头的说明，从第一题重新开始（题目列表不变）。
要更换受试者吗？</translation>
    </message>
    <message>
        <source>注意事項</source>
        <translation>注意事项</translation>
    </message>
    <message>
        <source>1.文字刺激檔預設為lomira.csv，可用Setup manu第1項改為其他檔案， 但格式須和lomira.csv一致(如utf-8、檔頭等)。
 2.預設音檔存檔是w_數字.wav，存於picrecwav目錄中。
 3.題項呈現順序可用Setup manu第2項改隨機呈現。
 4.錄音時若該題需較久時間，需改錄音時間，預設為2秒、22kHz</source>
        <translation>1.文字刺激文件默认为lomira.csv，可用Setup manu第1项改为其他文件， 但格式须和lomira.csv一致（如utf-8、文件头等）。
 2.默认录音文件保存为w_数字.wav，存于picrecwav文件夹中。
 3.题项呈现顺序可用Setup manu第2项改为随机呈现。
 4.录音时若该题需较长时间，需修改录音时间，默认为2秒、22kHz</translation>
    </message>
    <message>
        <source>開發</source>
        <translation>开发</translation>
    </message>
    <message>
        <source>
未錄音。</source>
        <translation>
未录音。</translation>
    </message>
    <message>
        <source>存檔失敗</source>
        <translation>保存失败</translation>
    </message>
    <message>
        <source>另存錄音</source>
        <translation>另存录音</translation>
    </message>
    <message>
        <source>測試完畢，請檢視錄音音檔!</source>
        <translation>测试完毕，请查看录音文件！</translation>
    </message>
    <message>
        <source>
請重新輸入。</source>
        <translation>
请重新输入。</translation>
    </message>
    <message>
        <source>受試者代號</source>
        <translation>受试者代号</translation>
    </message>
    <message>
        <source>場次</source>
        <translation>场次</translation>
    </message>
    <message>
        <source>受試者代號:</source>
        <translation>受试者代号：</translation>
    </message>
    <message>
        <source>場次（可留空）:</source>
        <translation>场次（可留空）：</translation>
    </message>
    <message>
        <source>錄音存於 picrecwav/受試者代號/場次/；兩者都留空則存於 picrecwav/。</source>
        <translation>录音存于 picrecwav/受试者代号/场次/；两者都留空则存于 picrecwav/。</translation>
    </message>
    <message>
        <source>測驗資料夾</source>
        <translation>测验文件夹</translation>
    </message>
    <message>
        <source>選擇測驗資料夾</source>
        <translation>选择测验文件夹</translation>
    </message>
    <message>
        <source>資料夾 %1 是空的，沒有程式需要的檔案：
%2

請重新選擇資料夾，或放入示範檔案試用程式。</source>
        <translation>文件夹 %1 是空的，没有程序需要的文件：
%2

请重新选择文件夹，或放入示例文件试用程序。</translation>
    </message>
    <message>
        <source>資料夾 %1 缺少程式需要的資料夾：
%2

要建立存放錄音的資料夾 %2，或重新選擇資料夾？</source>
        <translation>文件夹 %1 缺少程序需要的文件夹：
%2

要创建存放录音的文件夹 %2，还是重新选择文件夹？</translation>
    </message>
    <message>
        <source>資料夾 %1 缺少程式需要的檔案：
%2

請重新選擇資料夾。</source>
        <translation>文件夹 %1 缺少程序需要的文件：
%2

请重新选择文件夹。</translation>
    </message>
    <message>
        <source>無法放入示範檔案：
%1</source>
        <translation>无法放入示例文件：
%1</translation>
    </message>
    <message>
        <source>無法建立 %1：
%2</source>
        <translation>无法创建 %1：
%2</translation>
    </message>
    <message>
        <source>程式無法啟動：
%1</source>
        <translation>程序无法启动：
%1</translation>
    </message>
    <message>
        <source>播放裝置</source>
        <translation>播放设备</translation>
    </message>
    <message>
        <source>輸入音量</source>
        <translation>输入音量</translation>
    </message>
    <message>
        <source>錄音裝置：</source>
        <translation>录音设备：</translation>
    </message>
    <message>
        <source>輸入音量：</source>
        <translation>输入音量：</translation>
    </message>
    <message>
        <source>播放裝置：</source>
        <translation>播放设备：</translation>
    </message>
    <message>
        <source>聲音檢查</source>
        <translation>声音检查</translation>
    </message>
    <message>
        <source>請按「聲音檢查」，用平常的音量說幾句話（%1 秒）。</source>
        <translation>请按“声音检查”，用平常的音量说几句话（%1 秒）。</translation>
    </message>
    <message>
        <source>聲音檢查中，請用平常的音量說話…</source>
        <translation>声音检查中，请用平常的音量说话…</translation>
    </message>
    <message>
        <source>播放測試音</source>
        <translation>播放测试音</translation>
    </message>
    <message>
        <source>正在列出裝置…</source>
        <translation>正在列出设备…</translation>
    </message>
    <message>
        <source>再試一次</source>
        <translation>再试一次</translation>
    </message>
    <message>
        <source>另存到其他檔案…</source>
        <translation>另存到其他文件…</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>重新選擇</source>
        <translation>重新选择</translation>
    </message>
    <message>
        <source>放入示範檔案</source>
        <translation>放入示例文件</translation>
    </message>
    <message>
        <source>建立 picrecwav</source>
        <translation>创建 picrecwav</translation>
    </message>
    <message>
        <source>選擇裝置…</source>
        <translation>选择设备…</translation>
    </message>
    <message>
        <source>這次用系統預設</source>
        <translation>这次用系统默认</translation>
    </message>
    <message>
        <source>參與者與場次</source>
        <translation>参与者与场次</translation>
    </message>
    <message>
        <source>（選擇參與者與場次）</source>
        <translation>（选择参与者与场次）</translation>
    </message>
    <message>
        <source>第二評分者</source>
        <translation>第二评分者</translation>
    </message>
    <message>
        <source>評分者：</source>
        <translation>评分者：</translation>
    </message>
    <message>
        <source>評分者</source>
        <translation>评分者</translation>
    </message>
    <message>
        <source>寫出 TextGrid</source>
        <translation>导出 TextGrid</translation>
    </message>
    <message>
        <source>第二評分者不寫出 TextGrid。</source>
        <translation>第二评分者不导出 TextGrid。</translation>
    </message>
    <message>
        <source>播放全部（空白鍵）</source>
        <translation>播放全部（空格键）</translation>
    </message>
    <message>
        <source>從起點播放到語音結束（Shift+空白鍵）</source>
        <translation>从起点播放到语音结束（Shift+空格键）</translation>
    </message>
    <message>
        <source>評分後跳到下一個未評分</source>
        <translation>评分后跳到下一个未评分</translation>
    </message>
    <message>
        <source>回答：</source>
        <translation>回答：</translation>
    </message>
    <message>
        <source>回答</source>
        <translation>回答</translation>
    </message>
    <message>
        <source>備註：</source>
        <translation>备注：</translation>
    </message>
    <message>
        <source>備註</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>評分未儲存</source>
        <translation>评分未保存</translation>
    </message>
    <message>
        <source>評分寫入中</source>
        <translation>评分写入中</translation>
    </message>
    <message>
        <source>按鍵：數字鍵評分，Delete 清除評分，空白鍵播放（Shift+空白鍵從起點播放到語音結束），←/→ 移動起點 1 ms（加 Shift 為 10 ms），R 起點回到自動偵測，Ctrl+Z 復原，+/− 或 Ctrl+滾輪 縮放，Enter 到下一個未評分的錄音，F5 重新讀取，Esc 離開備註與評分者欄；沒有自動起點的錄音請在圖上點一下設定起點。</source>
        <translation>按键：数字键评分，Delete 清除评分，空格键播放（Shift+空格键从起点播放到语音结束），←/→ 移动起点 1 ms（加 Shift 为 10 ms），R 起点回到自动检测，Ctrl+Z 撤销，+/− 或 Ctrl+滚轮 缩放，Enter 到下一个未评分的录音，F5 重新读取，Esc 离开备注与评分者栏；没有自动起点的录音请在图上点一下设置起点。</translation>
    </message>
    <message>
        <source>檢視與評分（第二評分者）：%1</source>
        <translation>查看与评分（第二评分者）：%1</translation>
    </message>
    <message>
        <source>檢視與評分：%1</source>
        <translation>查看与评分：%1</translation>
    </message>
    <message>
        <source>%1&#x3000;已評分 %2/%3</source>
        <translation>%1&#x3000;已评分 %2/%3</translation>
    </message>
    <message>
        <source>已評分 %1/%2&#x3000;全部評分完成</source>
        <translation>已评分 %1/%2&#x3000;全部评分完成</translation>
    </message>
    <message>
        <source>已評分 %1/%2</source>
        <translation>已评分 %1/%2</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>檔案不見</source>
        <translation>文件缺失</translation>
    </message>
    <message>
        <source>評分後重錄</source>
        <translation>评分后重录</translation>
    </message>
    <message>
        <source>未評分</source>
        <translation>未评分</translation>
    </message>
    <message>
        <source>重錄</source>
        <translation>重录</translation>
    </message>
    <message>
        <source>開頭有語音</source>
        <translation>开头有语音</translation>
    </message>
    <message>
        <source>%1. 題號 %2&#x3000;%3&#x3000;［%4］&#x3000;起點 %5%6%7</source>
        <translation>%1. 题号 %2&#x3000;%3&#x3000;［%4］&#x3000;起点 %5%6%7</translation>
    </message>
    <message>
        <source>&#x3000;⚑ </source>
        <translation>&#x3000;⚑ </translation>
    </message>
    <message>
        <source>&#x3000;（未儲存）</source>
        <translation>&#x3000;（未保存）</translation>
    </message>
    <message>
        <source>（評分後重錄）</source>
        <translation>（评分后重录）</translation>
    </message>
    <message>
        <source>題號 %1&#x3000;%2
評分：%3
起點：%4（%5）
命名潛伏期：%6
反應長度：%7
評分者：%8</source>
        <translation>题号 %1&#x3000;%2
评分：%3
起点：%4（%5）
命名潜伏期：%6
反应长度：%7
评分者：%8</translation>
    </message>
    <message>
        <source>已確認</source>
        <translation>已确认</translation>
    </message>
    <message>
        <source>自動</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>
檔案不見：%1（不能評分或設定起點）</source>
        <translation>
文件缺失：%1（不能评分或设置起点）</translation>
    </message>
    <message>
        <source>找不到圖片
%1</source>
        <translation>找不到图片
%1</translation>
    </message>
    <message>
        <source>頂端 %1 dBFS</source>
        <translation>顶端 %1 dBFS</translation>
    </message>
    <message>
        <source>%1 至 %2 dB</source>
        <translation>%1 至 %2 dB</translation>
    </message>
    <message>
        <source>無法繪製聲譜圖：%1</source>
        <translation>无法绘制声谱图：%1</translation>
    </message>
    <message>
        <source>讀取中…</source>
        <translation>读取中…</translation>
    </message>
    <message>
        <source>重新讀取中…</source>
        <translation>重新读取中…</translation>
    </message>
    <message>
        <source>%1 個錄音</source>
        <translation>%1 个录音</translation>
    </message>
    <message>
        <source>%1 個錄音。找不到圖片：測驗資料夾裡沒有 pic/ 資料夾。</source>
        <translation>%1 个录音。找不到图片：测验文件夹里没有 pic/ 文件夹。</translation>
    </message>
    <message>
        <source>無法讀取：%1</source>
        <translation>无法读取：%1</translation>
    </message>
    <message>
        <source>無法讀取錄音：%1</source>
        <translation>无法读取录音：%1</translation>
    </message>
    <message>
        <source>無法重新讀取錄音：%1</source>
        <translation>无法重新读取录音：%1</translation>
    </message>
    <message>
        <source>這個資料夾裡是參與者的資料夾：請在左上方選擇參與者與場次。</source>
        <translation>这个文件夹里是参与者的文件夹：请在左上方选择参与者与场次。</translation>
    </message>
    <message>
        <source>評分尚未寫入完成，請稍候再換資料夾。</source>
        <translation>评分尚未写入完成，请稍候再换文件夹。</translation>
    </message>
    <message>
        <source>錄音有變更（題號 %1），已顯示目前的錄音。</source>
        <translation>录音有变更（题号 %1），已显示当前的录音。</translation>
    </message>
    <message>
        <source>已重新讀取，沒有變更。</source>
        <translation>已重新读取，没有变更。</translation>
    </message>
    <message>
        <source>請在「評分者」填入您的姓名：之後的評分會記下是誰評的（之前的評分沒有姓名）。</source>
        <translation>请在“评分者”填入您的姓名：之后的评分会记下是谁评的（之前的评分没有姓名）。</translation>
    </message>
    <message>
        <source>唯讀，評分不會寫入：%1</source>
        <translation>只读，评分不会写入：%1</translation>
    </message>
    <message>
        <source>這個錄音剛在磁碟上變更（重錄或刪除），請等畫面顯示目前的錄音後再評分。</source>
        <translation>这个录音刚在磁盘上发生变更（重录或删除），请等界面显示当前的录音后再评分。</translation>
    </message>
    <message>
        <source>這個錄音的檔案不見了，不能評分或設定起點。</source>
        <translation>这个录音的文件不见了，不能评分或设置起点。</translation>
    </message>
    <message>
        <source>這個錄音沒有自動起點：請在圖上點一下設定起點，之後才能用方向鍵微調。</source>
        <translation>这个录音没有自动起点：请在图上点一下设置起点，之后才能用方向键微调。</translation>
    </message>
    <message>
        <source>無法播放：%1</source>
        <translation>无法播放：%1</translation>
    </message>
    <message>
        <source>播放已停止：主視窗開始錄音。</source>
        <translation>播放已停止：主窗口开始录音。</translation>
    </message>
    <message>
        <source>主視窗正在錄音，錄完才能播放。</source>
        <translation>主窗口正在录音，录完才能播放。</translation>
    </message>
    <message>
        <source>主視窗正在播放（聽聽看），播完才能播放。</source>
        <translation>主窗口正在播放（试听），播完才能播放。</translation>
    </message>
    <message>
        <source>正在設定錄音裝置，關閉設定後才能播放。</source>
        <translation>正在设置录音设备，关闭设置后才能播放。</translation>
    </message>
    <message>
        <source>寫出 TextGrid 中…</source>
        <translation>导出 TextGrid 中…</translation>
    </message>
    <message>
        <source>無法寫出 TextGrid：%1</source>
        <translation>无法导出 TextGrid：%1</translation>
    </message>
    <message>
        <source>已寫出 %1 個 TextGrid</source>
        <translation>已导出 %1 个 TextGrid</translation>
    </message>
    <message>
        <source>已寫出 %1 個 TextGrid，%2 個無法寫出：%3</source>
        <translation>已导出 %1 个 TextGrid，%2 个无法导出：%3</translation>
    </message>
    <message>
        <source>唯讀：%1</source>
        <translation>只读：%1</translation>
    </message>
    <message>
        <source>%1 筆評分未儲存。無法寫入「%2」：%3</source>
        <translation>%1 条评分未保存。无法写入“%2”：%3</translation>
    </message>
    <message>
        <source>%1 筆評分只另存到其他檔案，%2 尚未更新。</source>
        <translation>%1 条评分只另存到了其他文件，%2 尚未更新。</translation>
    </message>
    <message>
        <source>評分未儲存：%1</source>
        <translation>评分未保存：%1</translation>
    </message>
    <message>
        <source>評分無法寫入「%1」：
%2

有 %3 筆評分尚未儲存。要再試一次，或把評分另存到其他檔案？</source>
        <translation>评分无法写入“%1”：
%2

有 %3 条评分尚未保存。要再试一次，或把评分另存到其他文件？</translation>
    </message>
    <message>
        <source>再試一次寫入評分…</source>
        <translation>再试一次写入评分…</translation>
    </message>
    <message>
        <source>評分另存中…</source>
        <translation>评分另存中…</translation>
    </message>
    <message>
        <source>無法另存評分：%1</source>
        <translation>无法另存评分：%1</translation>
    </message>
    <message>
        <source>評分已另存到「%1」。</source>
        <translation>评分已另存到“%1”。</translation>
    </message>
    <message>
        <source>等待評分寫入完成…</source>
        <translation>等待评分写入完成…</translation>
    </message>
    <message>
        <source>評分仍在寫入「%1」，已等候 %2 秒。仍要關閉嗎？關閉時會等寫入結束；若寫入失敗，評分會另存一份在同一個資料夾，若無法寫入則存到「%3」。</source>
        <translation>评分仍在写入“%1”，已等候 %2 秒。仍要关闭吗？关闭时会等写入结束；若写入失败，评分会另存一份在同一个文件夹，若无法写入则存到“%3”。</translation>
    </message>
    <message>
        <source>另存未儲存的評分中…</source>
        <translation>另存未保存的评分中…</translation>
    </message>
    <message>
        <source>此程式為%1 %2 %3教授開發，
 敬請指教，%4</source>
        <translation>此程序为%1 %2 %3教授开发，
 敬请指教，%4</translation>
    </message>
    <message>
        <source>有 %1 筆評分無法寫入「%2」，已另存到「%3」。請在能寫入時把其中的評分併回 %4。</source>
        <translation>有 %1 条评分无法写入“%2”，已另存到“%3”。请在能写入时把其中的评分合并回 %4。</translation>
    </message>
</context>
<context>
    <name>Workbook</name>
    <message>
        <source>受試者</source>
        <translation>受试者</translation>
    </message>
    <message>
        <source>題目</source>
        <translation>题目</translation>
    </message>
    <message>
        <source>&amp;R第 &amp;P 頁</source>
        <translation>&amp;R第 &amp;P 页</translation>
    </message>
    <message>
        <source>無場次</source>
        <translation>无场次</translation>
    </message>
    <message>
        <source>場次 </source>
        <translation>场次 </translation>
    </message>
    <message>
        <source>（</source>
        <translation>（</translation>
    </message>
    <message>
        <source>，</source>
        <translation>，</translation>
    </message>
    <message>
        <source>）</source>
        <translation>）</translation>
    </message>
    <message>
        <source>圖表標籤</source>
        <translation>图表标签</translation>
    </message>
    <message>
        <source>欄位名稱與匯出的 CSV 相同（英文），供 R 與 pandas 直接讀取；各欄的意義見使用說明。</source>
        <translation>列名与导出的 CSV 相同（英文），供 R 与 pandas 直接读取；各列的含义见使用说明。</translation>
    </message>
    <message>
        <source>開始錄音時已在作答（speech_at_start）或無聲（silent）的錄音沒有可信的命名潛伏期，不計入潛伏期，另列其數目。</source>
        <translation>开始录音时已在作答（speech_at_start）或无声（silent）的录音没有可信的命名潜伏期，不计入潜伏期，另列其数目。</translation>
    </message>
    <message>
        <source>施測地點</source>
        <translation>施测地点</translation>
    </message>
    <message>
        <source>場次</source>
        <translation>场次</translation>
    </message>
    <message>
        <source>作答數</source>
        <translation>作答数</translation>
    </message>
    <message>
        <source>已評分</source>
        <translation>已评分</translation>
    </message>
    <message>
        <source>「%1」次數</source>
        <translation>“%1”次数</translation>
    </message>
    <message>
        <source>答對數</source>
        <translation>答对数</translation>
    </message>
    <message>
        <source>正確率</source>
        <translation>正确率</translation>
    </message>
    <message>
        <source>計入潛伏期的作答數</source>
        <translation>计入潜伏期的作答数</translation>
    </message>
    <message>
        <source>因旗標未計入潛伏期的作答數</source>
        <translation>因标记未计入潜伏期的作答数</translation>
    </message>
    <message>
        <source>平均命名潛伏期（毫秒）</source>
        <translation>平均命名潜伏期（毫秒）</translation>
    </message>
    <message>
        <source>命名潛伏期標準差（毫秒）</source>
        <translation>命名潜伏期标准差（毫秒）</translation>
    </message>
    <message>
        <source>命名潛伏期中位數（毫秒）</source>
        <translation>命名潜伏期中位数（毫秒）</translation>
    </message>
    <message>
        <source>同代號的其他施測地點</source>
        <translation>同代号的其他施测地点</translation>
    </message>
    <message>
        <source>、</source>
        <translation>、</translation>
    </message>
    <message>
        <source>正確率 = 答對的作答 ÷ 已評分的作答；命名潛伏期（毫秒）只計答對的作答，從圖片出現到說出答案的起始點。</source>
        <translation>正确率 = 答对的作答 ÷ 已评分的作答；命名潜伏期（毫秒）只计答对的作答，从图片出现到说出答案的起始点。</translation>
    </message>
    <message>
        <source>受試者代號「%1」出現在多個施測地點（%2），分開列出，未合併；圖表標籤附上施測地點。</source>
        <translation>受试者代号“%1”出现在多个施测地点（%2），分开列出，未合并；图表标签附上施测地点。</translation>
    </message>
    <message>
        <source>各受試者的平均命名潛伏期（答對的作答）</source>
        <translation>各受试者的平均命名潜伏期（答对的作答）</translation>
    </message>
    <message>
        <source>題號</source>
        <translation>题号</translation>
    </message>
    <message>
        <source>記下的回答數</source>
        <translation>记下的回答数</translation>
    </message>
    <message>
        <source>命名一致性</source>
        <translation>命名一致性</translation>
    </message>
    <message>
        <source>H 統計量（位元）</source>
        <translation>H 统计量（比特）</translation>
    </message>
    <message>
        <source>最常見的回答</source>
        <translation>最常见的回答</translation>
    </message>
    <message>
        <source>命名一致性 = 說出最常見名稱的比例；H = Σ p·log2(1/p)，依所記下的回答計算（0 表示全部一致）。</source>
        <translation>命名一致性 = 说出最常见名称的比例；H = Σ p·log2(1/p)，依所记下的回答计算（0 表示全部一致）。</translation>
    </message>
    <message>
        <source>各題的正確率</source>
        <translation>各题的正确率</translation>
    </message>
    <message>
        <source>正確率（%）</source>
        <translation>正确率（%）</translation>
    </message>
    <message>
        <source>兩位都評分的作答數</source>
        <translation>两位都评分的作答数</translation>
    </message>
    <message>
        <source>評分相同的作答數</source>
        <translation>评分相同的作答数</translation>
    </message>
    <message>
        <source>一致百分比</source>
        <translation>一致百分比</translation>
    </message>
    <message>
        <source>兩位都有起始點的作答數</source>
        <translation>两位都有起始点的作答数</translation>
    </message>
    <message>
        <source>起始點差異中位數（毫秒）</source>
        <translation>起始点差异中位数（毫秒）</translation>
    </message>
    <message>
        <source>起始點差異 ≤ 10 毫秒的比例</source>
        <translation>起始点差异 ≤ 10 毫秒的比例</translation>
    </message>
    <message>
        <source>起始點差異 ≤ 20 毫秒的比例</source>
        <translation>起始点差异 ≤ 20 毫秒的比例</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>沒有兩位評分者都評過分的作答（第二評分者的評分在 %1）。</source>
        <translation>没有两位评分者都评过分的作答（第二评分者的评分在 %1）。</translation>
    </message>
    <message>
        <source>kappa 空白：兩位評分者對每個作答都給了同一個標籤，機率一致性為 1，kappa 無定義。</source>
        <translation>kappa 留空：两位评分者对每个作答都给了同一个标签，偶然一致性为 1，kappa 无定义。</translation>
    </message>
    <message>
        <source>起始點差異以兩位評分者各自採用的起始點（校正過的，或聲控鍵的）計算。</source>
        <translation>起始点差异以两位评分者各自采用的起始点（校正过的，或声控键的）计算。</translation>
    </message>
    <message>
        <source>各受試者的評分者一致性（Cohen&apos;s kappa）</source>
        <translation>各受试者的评分者一致性（Cohen&apos;s kappa）</translation>
    </message>
    <message>
        <source>Cohen&apos;s kappa（1 為完全一致，無單位）</source>
        <translation>Cohen&apos;s kappa（1 为完全一致，无单位）</translation>
    </message>
    <message>
        <source>作答</source>
        <comment>the sheet&apos;s name</comment>
        <translation>作答</translation>
    </message>
    <message>
        <source>受試者</source>
        <comment>the sheet&apos;s name</comment>
        <translation>受试者</translation>
    </message>
    <message>
        <source>題目</source>
        <comment>the sheet&apos;s name</comment>
        <translation>题目</translation>
    </message>
    <message>
        <source>評分者一致性</source>
        <comment>the sheet&apos;s name</comment>
        <translation>评分者一致性</translation>
    </message>
</context>
</TS>
